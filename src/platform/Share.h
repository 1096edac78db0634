#pragma once
#include <string>
#include <vector>

namespace hexmire {

// What a send intent carries: a text and, when given, a picture file.
struct ShareRequest {
    std::string text;
    std::string imagePath;  // full path; empty: the text goes alone
    std::string mimeType = "image/*";
};

// The platform's share mechanism.
class IShare {
  public:
    virtual ~IShare() = default;
    // Hands the request to the platform and returns; whatever the player does then is the
    // platform's. False when there is no way to share at all.
    virtual bool Send(const ShareRequest& request) = 0;
};

// Records what would have been shared.
class HeadlessShare : public IShare {
  public:
    bool Send(const ShareRequest& request) override;
    std::vector<ShareRequest> sent;
};

}  // namespace hexmire
