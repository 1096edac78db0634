#pragma once
#include <string>
#include <vector>

#include "screens/PrivacyText.h"
#include "screens/ScreenPart.h"

namespace hexmire {

// The privacy notice of a first start (shown once per run on the main screen until agreed), and
// the privacy policy itself, read in a window of its own that scrolls.
class PrivacyScreen : public ScreenPart {
  public:
    using ScreenPart::ScreenPart;

    static constexpr const char* kPolicyKey = "Policy";

    ViewObject* policy = nullptr;
    ViewObject* linkPolicy = nullptr;
    // The policy's window: its text lines, top to bottom, and the thumb of its scroll bar, which
    // travels `trackLength` units down from `thumbTop` (its place at the first line).
    ViewObject* policyText = nullptr;
    std::vector<ViewObject*> lines;
    ViewObject* thumb = nullptr;
    float thumbTop = 0;
    float trackLength = 0;
    // The policy as it ships (Markdown, in English: shown translated a block at a time); empty:
    // there is none to show.
    std::string document;
    int columns = 44;       // characters of body text on a line
    float lineHeight = 27;  // canvas units from one line to the next
    bool showedOneTime = false;

    // The link is drawn underlined.
    void UnderlineLink();
    // The main screen asks: the notice, once per run until agreed.
    void OfferOnce();
    void ShowPolicyPopup();
    void ClosePolicyPopup();
    void AgreePolicy();
    // The notice's link: the policy's window, in the notice's place.
    void ShowPolicyLink();
    void ClosePolicyText();
    // Moves the policy's text by `count` lines (negative: back up); false when its window is not
    // shown. Parts of a line add up, so a drag moves as far as the finger did.
    bool Scroll(float count);
    // The first line shown, and how many lines the policy has.
    int TopLine() const { return _top; }
    int LineCount() const { return static_cast<int>(_text.size()); }

  private:
    void StopPolicyPosAnim();
    void StopPolicyTextAnim();
    void ShowLines();

    std::vector<PrivacyLine> _text;
    float _offset = 0;
    int _top = 0;
    bool _textOpen = false;    // shown or sliding in
    bool _fromNotice = false;  // closing it brings the notice back
};

}  // namespace hexmire
