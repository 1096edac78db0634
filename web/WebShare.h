#pragma once
#include "platform/Share.h"

namespace hexmire {

// Sharing in the browser: the picture (read from the data folder, where it is kept in memory
// only) and the text go to the page, which hands them to the phone's share sheet as a PNG file,
// or downloads the picture as Hexmire.png and copies the text where files cannot be shared, and
// says which it did.
class WebShare : public IShare {
  public:
    bool Send(const ShareRequest& request) override;
};

}  // namespace hexmire
