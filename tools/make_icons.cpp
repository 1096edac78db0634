// Paints the application icon into a hicolor icon tree at build time:
//   make_icons OUTDIR NAME   writes OUTDIR/SIZExSIZE/apps/NAME.png for every size the desktops
//                            ask for, OUTDIR/scalable/apps/NAME.svg (paths, from the same shapes)
//                            and OUTDIR/symbolic/apps/NAME-symbolic.svg
#include <filesystem>
#include <fstream>
#include <iostream>

#include "render/AppIcon.h"
#include "render/AppIconShapes.h"

namespace {

// Renders the icon at nine pixel sizes, then writes the scalable and symbolic drawings, all
// through one helper that makes the parent folder and replaces an old file. The first failure ends
// the run with status 1 and leaves the files already written; a wrong argument count gives 2.
bool Write(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, the file fails to open and
    // the check below reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a late failure such as a full disk is seen by the test that
    // follows.
    out.close();
    if (!out) std::cerr << "error: cannot write " << path.string() << "\n";
    return static_cast<bool>(out);
}

bool Write(const std::filesystem::path& path, const std::string& text) {
    return Write(path, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_icons OUTDIR NAME\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const std::string name = argv[2];
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const auto png = hexmire::EncodePngRgba(hexmire::AppIcon(size));
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        // An empty encoding counts as a failure before a file of no bytes can be written.
        if (png.empty() || !Write(dir / folder / "apps" / (name + ".png"), png.data(), png.size())) return 1;
    }
    if (!Write(dir / "scalable" / "apps" / (name + ".svg"), hexmire::icon::AppIconSvg(256))) return 1;
    return Write(dir / "symbolic" / "apps" / (name + "-symbolic.svg"), hexmire::icon::AppIconSymbolicSvg())
               ? 0
               : 1;
}
