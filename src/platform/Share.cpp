/*
 * Keeps a copy of each request in call order, logs it and always reports success.
 */
#include "platform/Share.h"

#include "base/Log.h"

namespace hexmire {

bool HeadlessShare::Send(const ShareRequest& request) {
    sent.push_back(request);
    Log::Info("share: " + request.text + (request.imagePath.empty() ? "" : " [" + request.imagePath + "]"));
    return true;
}

}  // namespace hexmire
