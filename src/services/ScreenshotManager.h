#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/Math.h"
#include "engine/Component.h"
#include "engine/Translation.h"
#include "platform/Render.h"
#include "services/ShareManager.h"

namespace hexmire {

class ViewObject;

// Makes the share picture: captures the game view, lays it on the share card with the caption
// and the best score, renders the card at its own fixed size and writes "Screenshot.png" into
// the data folder; then shares it with the share text.
class ScreenshotManager : public Component {
  public:
    static constexpr const char* kFileName = "Screenshot.png";

    // Called once with the next finished picture, then cleared.
    std::function<void(const RgbImage&)> OnScreenshot;
    ViewObject* mainCam = nullptr;        // what the game view shows (null: the whole scene)
    ViewObject* screenshotCam = nullptr;  // what the second camera sees: the card
    int targetWidth = 1080;               // the second camera's target picture
    int targetHeight = 1080;
    ViewObject* canvas = nullptr;       // the card, shown only while the picture is made
    std::vector<ViewObject*> inactive;  // hidden while the picture is made
    ViewObject* shareText = nullptr;
    ViewObject* scoreText = nullptr;
    ViewObject* fieldTexture = nullptr;
    // The room the captured view may take on the card; its holder is scaled to fit it.
    Vec2 fieldRoom{600, 600};
    RgbImage mainTexture;
    std::string text = N_("I've got\na new record!");
    // Lays the game view out for the picture (the width and height may change) and back; the
    // scene's: the portrait screen, whatever the window's shape. Null: the view as shown.
    std::function<void(int& width, int& height)> layoutForPicture;
    std::function<void()> layoutAfterPicture;
    static constexpr const char* kMainTexture = "share.mainTexture";

    // The last share of this game, for scripts.
    ShareManager::Sent lastShare;

    const std::string& screenshotPath() const { return _screenshotPath; }
    void SetScreen();
    bool Busy() const { return busy_; }

  private:
    // Member coroutines: the fuzz build's compiler cannot instrument static ones.
    Sequence Capture();
    Sequence CardSequence();
    void Restore();

    std::string _screenshotPath;
    std::vector<ViewObject*> hidden_;
    bool busy_ = false;
};

}  // namespace hexmire
