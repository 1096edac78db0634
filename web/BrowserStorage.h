#pragma once
#include <memory>

#include "platform/DataFolder.h"

namespace hexmire {

// The data folder of the page: the browser's local storage, written at once on every save, so
// a reload or a closed tab finds what was saved. Storage that is off or full is reported once on
// the page (Module.hexmireNotice) and the game goes on without saving.
std::unique_ptr<IDataFolder> MakeBrowserDataFolder();

}  // namespace hexmire
