/*
 * Maps a picture id to a width and height by its prefix or exact name, so checks can draw a
 * picture at a realistic size. The rules run top to bottom and the first match wins.
 */
#pragma once
// The size each picture is seen at in the game, roughly: for the picture checks and the sheet.
#include <string>

#include "looks/Images.h"

namespace hexmire::test {

inline bool StartsWith(const std::string& s, const std::string& prefix) {
    // Searching back from position 0 can match only at the very start, so the rest of the string
    // is not scanned.
    return s.rfind(prefix, 0) == 0;
}

struct PictureSize {
    int w, h;
};

inline PictureSize TypicalSize(const std::string& id) {
    if (StartsWith(id, "cell.") || id == images::kTile || id == images::kSelect) return {54, 62};
    if (id == images::kPanelCard) return {260, 200};
    if (id == images::kPanel || id == images::kPanelMode) return {200, 150};
    if (id == images::kPanelHeader) return {260, 64};
    if (id == images::kPanelHud) return {150, 44};
    if (id == images::kDim) return {90, 160};
    if (StartsWith(id, "button.") || id == images::kButton)
        return id == images::kButtonRound ? PictureSize{72, 72} : PictureSize{180, 64};
    if (StartsWith(id, "switch.")) return {92, 48};
    if (StartsWith(id, images::kPraisePrefix)) return {260, 90};
    if (id == images::kLogo) return {120, 120};
    if (id == images::kBurst) return {200, 200};
    if (id == images::kLine) return {6, 60};
    // Ids matched by no rule above, such as the icons, get this square.
    return {64, 64};
}

}  // namespace hexmire::test
