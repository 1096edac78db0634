// The scene-data loader: the real asset folder with one of its files replaced by the input
// (the first byte picks which). Loading either succeeds or stops with SceneDataError naming
// the file; nothing else escapes, nothing crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "scene/SceneData.h"

using namespace hexmire;
namespace fs = std::filesystem;

namespace {
std::string dir;
const char* const kFiles[] = {SceneData::kFieldsFile, SceneData::kValuesFile, SceneData::kTweensFile,
                              SceneData::kTutorialFile};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    std::string pattern = (fs::temp_directory_path() / "hexmire-scene-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) fuzz::Fault("no temporary folder");
    dir = pattern;
    for (const char* name : kFiles) fs::copy_file(fs::path(fuzz::AssetDir()) / name, fs::path(dir) / name);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(dir, ec);
    });
    LoadSceneData(dir);  // the real data loads
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 256 * 1024) return 0;
    const std::size_t which = data[0] % 4;
    const fs::path file = fs::path(dir) / kFiles[which];
    const fs::path keep = fs::path(dir) / "original";
    fs::rename(file, keep);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    try {
        const SceneData loaded = LoadSceneData(dir);
        if (loaded.values.empty() || loaded.values.size() != loaded.probabilities.size())
            fuzz::Fault("scene data loaded without a usable value list");
    } catch (const SceneDataError& e) {
        if (std::string(e.what()).find(kFiles[which]) == std::string::npos &&
            std::string(e.what()).find("tutorial") == std::string::npos)
            fuzz::Fault(std::string("the message does not name the file: ") + e.what());
    }
    fs::rename(keep, file);
    return 0;
}
