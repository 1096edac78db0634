#pragma once

// Ids of the pictures the front end generates at start. The game sets these ids on
// picture view data; a front end draws each one (the headless run draws nothing).
namespace hexmire::images {

// A hexagonal cell face for the value at position k of the value list: "cell.0" ... "cell.9".
inline constexpr const char* kCellPrefix = "cell.";
inline constexpr const char* kTile = "tile";            // an empty place of the field
inline constexpr const char* kCellSkin = "cell.skin";   // overlay on a cell (gloss)
inline constexpr const char* kCellGlow = "cell.glow";   // soft glow behind a cell
inline constexpr const char* kSelect = "select";        // selection ring
inline constexpr const char* kBlocked = "blocked";      // mark over an unreachable tile
inline constexpr const char* kLine = "line";            // a 1-unit-wide bar, stretched by its rectangle
inline constexpr const char* kDot = "dot";              // soft round particle
inline constexpr const char* kDust = "dust";
inline constexpr const char* kPanel = "panel";          // rounded panel
inline constexpr const char* kButton = "button";        // rounded button
inline constexpr const char* kPointer = "pointer";      // tutorial hand
inline constexpr const char* kLock = "lock";
inline constexpr const char* kIconPause = "icon.pause";
inline constexpr const char* kIconHome = "icon.home";
inline constexpr const char* kIconGear = "icon.gear";
inline constexpr const char* kIconHammer = "icon.hammer";
inline constexpr const char* kIconUndo = "icon.undo";
inline constexpr const char* kIconSpeaker = "icon.speaker";
inline constexpr const char* kIconMusic = "icon.music";
inline constexpr const char* kIconShare = "icon.share";
inline constexpr const char* kIconCoin = "icon.coin";
inline constexpr const char* kIconCrown = "icon.crown";
inline constexpr const char* kWhite = "white";          // plain rectangle in the picture's colour

}  // namespace hexmire::images
