#pragma once
#include "platform/Share.h"

namespace hexmire {

// Sharing on the desktop: the text goes to the clipboard, ready to paste anywhere, and the
// picture opens in the desktop's viewer through the system service's opener (started with an
// argument vector, never through a shell), from where it can be sent on.
class DesktopShare : public IShare {
  public:
    bool Send(const ShareRequest& request) override;
};

}  // namespace hexmire
