/*
 * Appends each address to a list, repeats included, and logs it.
 */
#include "platform/System.h"

#include "base/Log.h"

namespace hexmire {

void HeadlessSystem::OpenURL(const std::string& url) {
    openedUrls.push_back(url);
    Log::Info("open address: " + url);
}

}  // namespace hexmire
