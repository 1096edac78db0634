#pragma once

// Ids of the pictures the front end generates at start. The game sets these ids on
// picture view data; a front end draws each one (the headless run draws nothing).
namespace hexmire::images {

// A hexagonal cell face for the value at position k of the value list: "cell.0" ... "cell.9".
inline constexpr const char* kCellPrefix = "cell.";
inline constexpr const char* kTile = "tile";           // an empty place of the field
inline constexpr const char* kCellSkin = "cell.skin";  // overlay on a cell (gloss)
inline constexpr const char* kCellGlow = "cell.glow";  // soft glow behind a cell
inline constexpr const char* kSelect = "select";       // selection ring
inline constexpr const char* kBlocked = "blocked";     // mark over an unreachable tile
inline constexpr const char* kLine = "line";           // a 1-unit-wide bar, stretched by its rectangle
inline constexpr const char* kDot = "dot";             // soft round particle
inline constexpr const char* kDust = "dust";
inline constexpr const char* kPanel = "panel";      // rounded panel
inline constexpr const char* kButton = "button";    // rounded button
inline constexpr const char* kPointer = "pointer";  // tutorial hand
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
inline constexpr const char* kWhite = "white";  // plain rectangle in the picture's colour

// Panels: they carry their own colours (leave the picture's colour white).
inline constexpr const char* kPanelCard = "panel.card";      // body of a pop-up: light, rounded, soft shadow
inline constexpr const char* kPanelHeader = "panel.header";  // ribbon behind a pop-up's title
inline constexpr const char* kPanelHud = "panel.hud";        // dark translucent plate behind a HUD counter
inline constexpr const char* kPanelMode = "panel.mode";      // card of one mode button on the main screen
inline constexpr const char* kDim = "dim";  // darkening behind pop-ups, edges darker; covers the window
// Buttons, with their own colours; an icon or a label goes on top.
inline constexpr const char* kButtonPrimary = "button.primary";
inline constexpr const char* kButtonSecondary = "button.secondary";
inline constexpr const char* kButtonDanger = "button.danger";
inline constexpr const char* kButtonRound = "button.round";  // circular: taps count inside the disc
inline constexpr const char* kSwitchOn = "switch.on";
inline constexpr const char* kSwitchOff = "switch.off";
// More icons: white, tinted by the picture's colour.
inline constexpr const char* kIconPlay = "icon.play";
inline constexpr const char* kIconClose = "icon.close";
inline constexpr const char* kIconRestart = "icon.restart";
inline constexpr const char* kIconHelp = "icon.help";
inline constexpr const char* kIconMail = "icon.mail";
inline constexpr const char* kIconGames = "icon.games";
inline constexpr const char* kIconStar = "icon.star";
inline constexpr const char* kIconShop = "icon.shop";
inline constexpr const char* kIconVideo = "icon.video";
inline constexpr const char* kIconCheck = "icon.check";
inline constexpr const char* kIconBook = "icon.book";
inline constexpr const char* kIconBack = "icon.back";
inline constexpr const char* kIconSpeakerOff = "icon.speaker.off";
inline constexpr const char* kIconMusicOff = "icon.music.off";
inline constexpr const char* kIconNext = "icon.next";
// Pictures drawn with words and emblems, in their own colours; taps pass through them.
inline constexpr const char* kLogo = "logo";    // the game's emblem and name, for the main screen's title
inline constexpr const char* kBurst = "burst";  // radial rays behind the game-over title (white, tinted)
// Words of praise for the combo banner, by combo size: "Good!", "Great!", "Super!", "Awesome!", "Amazing!".
inline constexpr const char* kPraisePrefix = "praise.";
inline constexpr int kPraiseCount = 5;
inline constexpr const char* kHand = "hand";         // the tutorial hand, the same picture as "pointer"
inline constexpr const char* kIconApp = "icon.app";  // the application's icon, square
// A whole field in small, one tile per place: "preview." then the layout's columns of '0' (no
// place) and '1' (a place), joined by '/'. Drawn as one picture in the given colour.
inline constexpr const char* kPreviewPrefix = "preview.";

}  // namespace hexmire::images
