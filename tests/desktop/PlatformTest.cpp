/*
 * Checks the desktop platform layer: PNG encoding, atomic file writes, opening addresses, route
 * and setting parsing, and the data folder probe. Pure functions are fed literal inputs, while
 * file and process behaviour runs against real files in a temporary directory. Log output is part
 * of the contract here, so several tests hold a LogCapture across the calls and then look for a
 * message or count the warnings.
 */
#include <gtest/gtest.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../support/TempDir.h"
#include "base/Log.h"
#include "desktop/DesktopApp.h"
#include "desktop/DesktopSystem.h"
#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/Render.h"

using namespace hexmire;
namespace fs = std::filesystem;

namespace {
using test::TempDir;
// A file that is missing or cannot be opened gives an empty string, so a caller sees it as a
// content mismatch.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
}  // namespace

TEST(Png, EncodesWhatDecodesBack) {
    RgbImage image(3, 2);
    // Row by row, three bytes a pixel: 3 x 2 x 3 = 18 values. PNG is lossless, so the decoded
    // bytes must match exactly.
    const std::vector<std::uint8_t> rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    image.pixels = rgb;
    const auto png = EncodePng(image);
    ASSERT_GT(png.size(), 8u);
    int dw = 0, dh = 0, dc = 0;
    // The last argument forces three channels in the returned buffer, but dc still reports what
    // the file itself holds, which is how an alpha channel would be noticed.
    unsigned char* back = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &dw, &dh, &dc, 3);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(dw, 3);
    EXPECT_EQ(dh, 2);
    EXPECT_EQ(dc, 3);  // RGB, no alpha
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + rgb.size()), rgb);
    stbi_image_free(back);
}

TEST(Png, WriteReplacesAtomicallyAndReportsFailure) {
    TempDir dir;
    const fs::path file = dir.Path() / "shot.png";
    ASSERT_TRUE(WriteFileAtomic(file.string(), {1, 2, 3}));
    // Shorter than the first write on purpose: a size of 2 shows that the old three bytes were
    // replaced, not partly overwritten.
    ASSERT_TRUE(WriteFileAtomic(file.string(), {4, 5}));
    EXPECT_EQ(fs::file_size(file), 2u);
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    std::string err;
    EXPECT_FALSE(WriteFileAtomic((dir.Path() / "missing" / "x.png").string(), {1}, &err));
    EXPECT_NE(err.find("cannot create"), std::string::npos);
}

TEST(DesktopSystem, RefusesAddressesAnOpenerWouldMisread) {
    struct Case {
        std::string url;
        bool ok;
    };
    // The last address needs its explicit length of 11: built from the bare literal, the string
    // would end at the NUL after 9 characters and pass as a plain address.
    for (const Case& c :
         {Case{"https://example.org/games", true},
          Case{"mailto:team@example.org?subject=Hexmire%20feedback", true},
          Case{"market://details?id=org.example.hexmire", true}, Case{"", false}, Case{"--help", false},
          Case{"-x", false}, Case{"https://a\nb", false}, Case{std::string("https://a\0b", 11), false}})
        EXPECT_EQ(DesktopSystem::Refusal(c.url).empty(), c.ok) << c.url;
}

TEST(DesktopSystem, OpensWithAnArgumentVectorNotAShell) {
    TempDir dir;
    // A stand-in opener that records the arguments it got, one per line.
    const fs::path opener = dir.Path() / "opener";
    const fs::path out = dir.Path() / "args";
    {
        // The inner scope closes the stream before the script is run, so its text is flushed and
        // no write handle is left to make the launch fail.
        std::ofstream f(opener);
        // The arguments go to a .part file that is then renamed, so once the args file exists it
        // is complete.
        f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << out.string()
          << ".part\"\nmv \"" << out.string() << ".part\" \"" << out.string() << "\"\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    LogCapture log;
    DesktopSystem sys(nullptr, opener.string());
    // A shell would split this at & and ; and run the touch, leaving a file named pwned.
    const std::string url = "https://example.org/?a=1&b=$(touch " + (dir.Path() / "pwned").string() + ");x";
    sys.OpenURL(url);
    EXPECT_EQ(sys.Started(), 1);
    // The opener runs as its own process, so wait for its output, at most 200 x 10 ms = 2 s.
    for (int k = 0; k < 200 && !fs::exists(out); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadAll(out), url + "\n");  // one argument, exactly the address
    EXPECT_FALSE(fs::exists(dir.Path() / "pwned"));

    sys.OpenURL("-n");
    // Still 1 from the first address: a refused one is not counted.
    EXPECT_EQ(sys.Started(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not opening an address"));
    DesktopSystem missing(nullptr, (dir.Path() / "no-such-opener").string());
    missing.OpenURL("https://example.org");
    EXPECT_EQ(missing.Started(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot start"));
}

TEST(DesktopSystem, QuitAndNetwork) {
    int quits = 0;
    DesktopSystem sys([&] { ++quits; });
    sys.Quit();
    EXPECT_EQ(quits, 1);
    const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n";
    // Destination and mask are both zero and the flags 0003 include the up bit (1). The next row
    // has a real destination and mask, and the one after has flags 0002, without that bit.
    EXPECT_TRUE(HasDefaultRoute(header + "eth0\t00000000\t0100000A\t0003\t0\t0\t0\t00000000\n"));
    EXPECT_FALSE(HasDefaultRoute(header + "eth0\t0000000A\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"));
    EXPECT_FALSE(HasDefaultRoute(header + "eth0\t00000000\t0100000A\t0002\t0\t0\t0\t00000000\n"));  // not up
    EXPECT_FALSE(HasDefaultRoute(header));
}

TEST(DesktopSettings, WindowSizeAndRenderer) {
    int w = 0, h = 0;
    EXPECT_TRUE(ParseWindowSize("720x1280", w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    // Besides malformed text, 10x10 is refused although it parses: a size can be too small.
    for (const char* bad : {"", "720", "720x", "x1280", "720x1280x", "-5x100", "10x10", "720*1280"})
        EXPECT_FALSE(ParseWindowSize(bad, w, h)) << bad;
    EXPECT_FALSE(ParseWindowSize(nullptr, w, h));
    EXPECT_EQ(RendererChoiceFrom(nullptr), RendererChoice::Auto);
    EXPECT_EQ(RendererChoiceFrom("software"), RendererChoice::Software);
    EXPECT_EQ(RendererChoiceFrom("accelerated"), RendererChoice::Accelerated);
    // Capturing starts only here, so the single warning counted below belongs to the unknown name.
    LogCapture log;
    EXPECT_EQ(RendererChoiceFrom("fast"), RendererChoice::Auto);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(DesktopSystem, ProbeFindsAnUnwritableDataFolder) {
    MemoryDataFolder ok;
    EXPECT_TRUE(ProbeDataFolder(ok));
    EXPECT_TRUE(ok.files_.empty());  // the probe leaves nothing behind
    MemoryDataFolder full;
    full.failWrites = true;
    EXPECT_FALSE(ProbeDataFolder(full));

    LogCapture log;
    // Ordinary files and directories cannot be created under /proc, even by root, so this fails
    // whichever user runs the tests.
    FileDataFolder readOnly("/proc/hexmire-cannot-be-here");
    EXPECT_FALSE(ProbeDataFolder(readOnly));
    EXPECT_FALSE(ProbeDataFolder(readOnly));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // said once, clearly
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no file can be made in the data folder"));
}
