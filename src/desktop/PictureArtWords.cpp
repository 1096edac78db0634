// Pictures made of words and emblems: the words of praise, the logo and the application's icon.
#include "desktop/PictureArtCanvas.h"
#include "view/Images.h"

namespace hexmire::art {

const std::vector<std::string_view>& WordPictureIds() {
    static const std::vector<std::string_view> ids{};
    return ids;
}

bool PaintWordPicture(Canvas&, std::string_view) { return false; }

}  // namespace hexmire::art
