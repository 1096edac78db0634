#include "services/ScreenshotManager.h"

#include <algorithm>

#include "base/Log.h"
#include "data/GameData.h"
#include "engine/ViewObject.h"
#include "platform/DataFolder.h"
#include "platform/Platform.h"
#include "services/ShareManager.h"

namespace hexmire {

void ScreenshotManager::SetScreen() {
    // One share at a time: a second tap while the picture is made would hide the hidden twice.
    if (busy_) return;
    if (shareText) shareText->Text().text = text;
    if (scoreText) scoreText->Text().text = std::to_string(GameData::Of(*this).topScore);
    // Only what is shown now is hidden, so that only that comes back afterwards.
    hidden_.clear();
    for (ViewObject* o : inactive) {
        if (!o || !o->ActiveSelf()) continue;
        o->SetActive(false);
        hidden_.push_back(o);
    }
    if (canvas) canvas->SetActive(true);
    busy_ = true;
    if (!StartSequence(Capture())) Restore();
}

void ScreenshotManager::Restore() {
    for (ViewObject* o : hidden_) o->SetActive(true);
    hidden_.clear();
    busy_ = false;
}

Sequence ScreenshotManager::Capture() {
    ScreenshotManager* const self = this;
    co_await EndOfFrame{};
    IRenderer& renderer = Platform::Renderer();
    int w = renderer.ScreenWidth(), h = renderer.ScreenHeight();
    // Laid out for the picture and back within this end of frame: no frame shows it.
    if (self->layoutForPicture) self->layoutForPicture(w, h);
    self->mainTexture = renderer.RenderOnce({self->mainCam, w, h});
    if (self->layoutAfterPicture) self->layoutAfterPicture();
    renderer.SetPicture(kMainTexture, self->mainTexture);
    if (self->fieldTexture) {
        self->fieldTexture->Picture().image = kMainTexture;
        const Vec2 size{static_cast<float>(w) * 1.5f, static_cast<float>(h) * 1.5f};
        self->fieldTexture->Rect().size = size;
        // The card keeps its layout whatever the screen's size.
        if (ViewObject* holder = self->fieldTexture->Parent(); holder && size.x > 0 && size.y > 0) {
            const float k = std::min(self->fieldRoom.x / size.x, self->fieldRoom.y / size.y);
            holder->localScale = {k, k, 1};
        }
    }
    self->StartSequence(self->CardSequence());
}

Sequence ScreenshotManager::CardSequence() {
    ScreenshotManager* const self = this;
    co_await EndOfFrame{};
    IRenderer& renderer = Platform::Renderer();
    RgbImage picture = renderer.RenderOnce({self->screenshotCam, self->targetWidth, self->targetHeight});
    if (self->canvas) self->canvas->SetActive(false);
    IDataFolder& data = Platform::Data();
    self->_screenshotPath = data.Path() + "/" + kFileName;
    const bool written = !picture.Empty() && data.WriteBytes(kFileName, EncodePng(picture));
    if (!written) {
        // Waiting for a file that will never come would keep the screens hidden for good: the
        // text goes alone.
        Log::Warning("the share picture could not be written to " + self->_screenshotPath);
    } else {
        while (!data.Exists(kFileName)) {
            co_await NextFrame{};
        }
    }
    if (self->OnScreenshot) {
        auto once = std::move(self->OnScreenshot);
        self->OnScreenshot = nullptr;
        once(picture);
    }
    self->Restore();
    lastShare = ShareManager::ShareImage(self->_screenshotPath,
                                         ShareManager::Text(GameData::Of(*this).topScore), nullptr);
}

}  // namespace hexmire
