// The preferences reader: any bytes give a store that reads what it can, keeps a damaged
// file aside, and writes back a file that reads whole to the same values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/DataFolder.h"
#include "platform/Preferences.h"

using namespace hexmire;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MemoryDataFolder folder;
    const std::string text(reinterpret_cast<const char*>(data), size);
    folder.files_[JsonPreferences::kFileName] = text;
    JsonPreferences prefs(folder);
    const bool damaged = folder.files_.count("prefs.json.bad") > 0;
    if (damaged && folder.files_.at("prefs.json.bad") != text) fuzz::Fault("the damaged file was changed");
    if (prefs.All().size() > JsonPreferences::kMaxUnknownKeys + 14) fuzz::Fault("too many keys kept");
    // A change and a flush always write a file that reads back whole.
    prefs.SetInt("coins", static_cast<std::int32_t>(size));
    prefs.Flush();
    if (prefs.Dirty()) fuzz::Fault("the flush did not go through");
    JsonPreferences again(folder);
    if (again.MayHaveLost("coins") || folder.files_.count("prefs.json.bad.2") > 0)
        fuzz::Fault("our own file does not read whole");
    if (again.All() != prefs.All()) fuzz::Fault("the values did not read back the same");
    return 0;
}
