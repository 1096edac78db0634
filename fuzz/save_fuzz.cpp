// The saved-game decoder: any bytes load (what can be used) or are set aside without a crash,
// what it calls damaged is exactly what a JSON library refuses, and whatever loaded writes
// back and reads back whole, to the same records.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "data/SaveProgressManager.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"

using namespace hexmire;

namespace {

bool SameRecord(const SaveProgress& a, const SaveProgress& b) {
    return a.cells == b.cells && a.nextCells == b.nextCells && a.score == b.score &&
           a.topScore == b.topScore && a.undoLevel == b.undoLevel && a.hummerLevel == b.hummerLevel &&
           a.unknownMembers == b.unknownMembers;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryDataFolder folder;
    const Platform saved = Platform::Get();
    Platform::Get().data = &folder;
    const std::string text(reinterpret_cast<const char*>(data), size);
    folder.files_[SaveProgressManager::kSaveFile] = text;

    GameProperties table;
    SaveProgressManager manager(table);
    // Every other input has the board's value list to check against.
    if (size % 2 == 1) manager.SetCellValues({1, 2, 3, 4, 5, 6, 7});
    const DecodeReport report = manager.Decode(SaveProgressManager::kSaveFile);
    // Damage is what a JSON library refuses, no more and no less.
    if (report.wellFormed != nlohmann::json::accept(text))
        fuzz::Fault("the text was judged unlike JSON's rules");
    // A damaged file is set aside as it was, and what could be read of it is in its place.
    if (!report.Whole() && folder.files_.at("jsonData.txt.bad") != text)
        fuzz::Fault("the damaged file was changed");
    if (!report.Whole() && folder.files_.count(SaveProgressManager::kSaveFile) > 0 &&
        folder.files_.at(SaveProgressManager::kSaveFile) != manager.EncodeText())
        fuzz::Fault("what was written back is not what was read");
    for (const auto& [key, record] : table) {
        if (record.score < 0 || record.score > SaveProgressManager::kMaxScore || record.topScore < 0 ||
            record.undoLevel < 0 || record.hummerLevel > SaveProgressManager::kMaxBonusLevel)
            fuzz::Fault("a count out of range was loaded");
    }
    if (!manager.Save()) fuzz::Fault("the save failed");
    GameProperties again;
    SaveProgressManager reader(again);
    if (!reader.Decode(SaveProgressManager::kSaveFile).Whole())
        fuzz::Fault("our own file does not read whole");
    // Every record, a mode this build does not know among them.
    for (const auto& [key, record] : table) {
        auto it = again.find(key);
        if (it == again.end() || !SameRecord(record, it->second))
            fuzz::Fault("a record did not read back the same");
    }
    Platform::Get() = saved;
    return 0;
}
