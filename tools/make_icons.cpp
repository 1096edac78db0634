// Paints the application icon into a hicolor icon tree at build time:
//   make_icons OUTDIR NAME   writes OUTDIR/{48x48,128x128,256x256}/apps/NAME.png and
//                            OUTDIR/scalable/apps/NAME.svg
#include <filesystem>
#include <fstream>
#include <iostream>

#include "render/AppIcon.h"

namespace {

bool Write(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) std::cerr << "error: cannot write " << path.string() << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_icons OUTDIR NAME\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::string name = argv[2];
    for (const int size : {48, 128, 256}) {
        const auto png = hexmire::EncodePngRgba(hexmire::AppIcon(size));
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        if (png.empty() || !Write(dir / folder / "apps" / (name + ".png"), png.data(), png.size())) return 1;
    }
    // The scalable icon carries a large painting, so it stays sharp at any size a launcher shows.
    const std::string svg = hexmire::WrapInSvg(hexmire::AppIcon(512));
    return Write(dir / "scalable" / "apps" / (name + ".svg"), svg.data(), svg.size()) ? 0 : 1;
}
