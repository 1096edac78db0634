#pragma once
#include "base/Math.h"

// The colours of the screens: texts, tints of pictures and plates. The generated pictures keep
// to the same palette, so a panel's art and the text on it always match.
namespace hexmire::palette {

// Backgrounds
inline const Color kBackdrop = Color::Rgb(0x10, 0x16, 0x30);   // the canvas behind everything
inline const Color kDim = Color::Rgb(0x05, 0x08, 0x14, 0xB8);  // the blocker behind a pop-up
inline const Color kGameOverDim = Color::Rgb(0x05, 0x08, 0x14, 0xE8);
// Surfaces
inline const Color kCard = Color::Rgb(0xF4, 0xF6, 0xFC);         // pop-up body
inline const Color kCardLine = Color::Rgb(0xDD, 0xE3, 0xF2);     // a divider on a card
inline const Color kHeader = Color::Rgb(0x4C, 0x6E, 0xF5);       // the ribbon behind a pop-up's title
inline const Color kHud = Color::Rgb(0x1E, 0x28, 0x50, 0xE6);    // plate behind a HUD counter
inline const Color kModeCard = Color::Rgb(0x22, 0x2E, 0x5C);     // a mode button
inline const Color kPreviewTile = Color::Rgb(0x6F, 0x8C, 0xE8);  // the tiny places of a preview
// Buttons
inline const Color kPrimary = Color::Rgb(0x2E, 0xC4, 0x7A);    // main action
inline const Color kSecondary = Color::Rgb(0x4C, 0x6E, 0xF5);  // neutral action
inline const Color kDanger = Color::Rgb(0xEE, 0x5A, 0x52);     // leave / destructive
inline const Color kRound = Color::Rgb(0x2A, 0x37, 0x6E);      // a round icon button
inline const Color kAccent = Color::Rgb(0xFF, 0xC8, 0x3D);     // gold: coins, best, highlights
// Texts
inline const Color kTextLight = Color::Rgb(0xFF, 0xFF, 0xFF);  // on dark plates and buttons
inline const Color kTextMuted = Color::Rgb(0xA9, 0xB6, 0xE0);  // captions on dark plates
inline const Color kTextDark = Color::Rgb(0x1F, 0x27, 0x45);   // on a card
inline const Color kTextSoft = Color::Rgb(0x5A, 0x66, 0x8C);   // secondary text on a card
inline const Color kLink = Color::Rgb(0x2F, 0x5B, 0xE0);       // an underlined link on a card
inline const Color kTextWarn = Color::Rgb(0xB8, 0x32, 0x2A);   // what went wrong, on a card
inline const Color kGold = Color::Rgb(0xFF, 0xD2, 0x4A);       // coin amounts, "NEW BEST!"
inline const Color kShadow = Color::Rgb(0, 0, 0, 0x80);

}  // namespace hexmire::palette
