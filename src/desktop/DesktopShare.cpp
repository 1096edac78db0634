/*
 * Copies the share text to the clipboard, logging a failure, then has the system service open the
 * picture if the request names one.
 */
#include "desktop/DesktopShare.h"

#include <SDL.h>

#include "base/Log.h"
#include "platform/Platform.h"
#include "platform/System.h"

namespace hexmire {

bool DesktopShare::Send(const ShareRequest& request) {
    if (SDL_SetClipboardText(request.text.c_str()) != 0)
        Log::Warning(std::string("the share text could not be put on the clipboard: ") + SDL_GetError());
    if (!request.imagePath.empty()) Platform::System().OpenURL(request.imagePath);
    return true;
}

}  // namespace hexmire
