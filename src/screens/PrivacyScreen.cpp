/*
 * Shows the privacy notice and the scrolling window with the policy's text. OfferOnce opens the
 * notice, and its link leads to the text window, which on closing returns to the notice or to
 * whatever lay beneath. The text is cut into lines once and kept in _text; scrolling moves
 * _offset, and ShowLines copies the visible stretch into a fixed set of line objects. The slide
 * callbacks run after opening as well as closing, so they check the state before hiding anything.
 */
#include "screens/PrivacyScreen.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/Translation.h"
#include "engine/ViewObject.h"
#include "looks/Palette.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "screens/UIController.h"

namespace hexmire {

void PrivacyScreen::UnderlineLink() {
    if (!linkPolicy || !linkPolicy->text) return;
    const std::string t = linkPolicy->text->text;
    // The test for a leading tag makes a second call harmless: the text is not wrapped twice.
    if (t.rfind("<u>", 0) != 0) linkPolicy->text->text = "<u>" + t + "</u>";
}

void PrivacyScreen::OfferOnce() {
    if (Platform::Prefs().GetInt(kPolicyKey, 0) == 1 || showedOneTime) return;
    // Set even if the player never agrees, so a return to the main screen in the same run does not
    // ask again.
    showedOneTime = true;
    ShowPolicyPopup();
}

void PrivacyScreen::ShowPolicyPopup() {
    Slider().Open(policy, this, &PrivacyScreen::StopPolicyPosAnim);
}

void PrivacyScreen::ClosePolicyPopup() {
    Slider().Close(this, &PrivacyScreen::StopPolicyPosAnim);
}

void PrivacyScreen::StopPolicyPosAnim() {
    Slider().Finished(this, &PrivacyScreen::StopPolicyPosAnim);
    // Canvas input is back on only when the notice has slid out; after sliding in, the notice must
    // stay.
    if (Slider().CanvasInput()) {
        SetActive(policy, false);
        Slider().SetLock(false);
    }
}

void PrivacyScreen::AgreePolicy() {
    Platform::Prefs().SetInt(kPolicyKey, 1);
    ClosePolicyPopup();
}

void PrivacyScreen::ShowPolicyLink() {
    if (document.empty() || !policyText) {
        Log::Info("No policy link available!");
        return;
    }
    // Read before the next line hides the notice, or closing the text would never lead back to it.
    _fromNotice = ActiveInScene(policy);
    SetActive(policy, false);
    // Built on the first opening only: a later change of document, columns or language does not
    // reach the kept lines.
    if (_text.empty()) {
        // In the player's language a block at a time, as the catalogues hold the policy; a block
        // they lack stays English.
        std::vector<PrivacyBlock> blocks = PrivacyBlocks(document);
        // Translated with the marks still in, since the catalogues hold the blocks that way;
        // PrivacyLines strips them afterwards.
        for (PrivacyBlock& b : blocks) b.text = Tr(b.text);
        _text = PrivacyLines(blocks, columns);
    }
    _offset = 0;
    _textOpen = true;
    ShowLines();
    Slider().Open(policyText, this, &PrivacyScreen::StopPolicyTextAnim);
}

void PrivacyScreen::ClosePolicyText() {
    _textOpen = false;
    if (_fromNotice) {
        // Back to the question it was opened from: the notice waits for its answer.
        _fromNotice = false;
        SetActive(policyText, false);
        ShowPolicyPopup();
        return;
    }
    Slider().Close(this, &PrivacyScreen::StopPolicyTextAnim);
}

void PrivacyScreen::StopPolicyTextAnim() {
    Slider().Finished(this, &PrivacyScreen::StopPolicyTextAnim);
    if (_textOpen) return;
    SetActive(policyText, false);
    // Opened from the settings: they come back, as after the help.
    if (ui.open)
        ui.settings.ShowSettings();
    else
        Slider().SetLock(false);
}

bool PrivacyScreen::Scroll(float count) {
    if (!_textOpen || !ActiveInScene(policyText)) return false;
    // The last offset that still fills the window: 100 lines in 20 slots give 80, and a text
    // shorter than the window gives 0.
    const float last = static_cast<float>(std::max(0, LineCount() - static_cast<int>(lines.size())));
    _offset = std::clamp(_offset + count, 0.f, last);
    ShowLines();
    return true;
}

void PrivacyScreen::ShowLines() {
    _top = static_cast<int>(std::lround(_offset));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ViewObject* slot = lines[k];
        if (!slot) continue;
        const std::size_t at = static_cast<std::size_t>(_top) + k;
        // Slots past the end of the text are blanked, so no older words stay in them.
        const PrivacyLine line = at < _text.size() ? _text[at] : PrivacyLine{PrivacyLine::Kind::Blank, ""};
        TextData& t = slot->Text();
        t.text = line.text;
        t.bold = line.kind == PrivacyLine::Kind::Title || line.kind == PrivacyLine::Kind::Heading;
        t.size = line.kind == PrivacyLine::Kind::Title     ? 25.f
                 : line.kind == PrivacyLine::Kind::Heading ? 21.f
                                                           : 17.f;
        t.color = t.bold ? palette::kTextDark : palette::kTextSoft;
    }
    if (thumb) {
        const int hidden = LineCount() - static_cast<int>(lines.size());
        SetActive(thumb, hidden > 0);
        // Also keeps the division below from a zero. With 80 hidden lines and _top at 20, the
        // thumb sits a quarter of the way down.
        if (hidden > 0) {
            // The thumb's top stands where the scene put it for the first line, its foot at the end.
            const float share = static_cast<float>(_top) / static_cast<float>(hidden);
            thumb->localPosition.y = thumbTop - share * trackLength;
        }
    }
}

}  // namespace hexmire
