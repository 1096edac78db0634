// Paints the page's icons for its manifest at build time (run under Node):
//   make_web_icons OUTDIR   writes OUTDIR/icon-192.png, icon-512.png and icon-maskable-512.png
// The same painting as the desktop's icons; the maskable one fills the whole square, for the
// launchers that cut their own outline.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "render/AppIcon.h"

namespace {

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& png) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out || png.empty()) std::cerr << "error: cannot write " << path.string() << "\n";
    return out && !png.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_web_icons OUTDIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const int size : {192, 512})
        if (!Write(dir / ("icon-" + std::to_string(size) + ".png"),
                   hexmire::EncodePngRgba(hexmire::AppIcon(size))))
            return 1;
    return Write(dir / "icon-maskable-512.png", hexmire::EncodePngRgba(hexmire::AppIconFullBleed(512))) ? 0
                                                                                                        : 1;
}
