#pragma once
#include <optional>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace hexmire {

class IPreferences;

// A rectangle of the desktop, in the window system's units.
struct DesktopRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const DesktopRect&) const = default;
};

// Where the window was: its place and size when not full screen, and whether it was full screen.
// The place is the top left corner of the window's frame (where a window manager puts a new
// window asked for there; the inside's corner without one), the size the inside's.
struct WindowPlace {
    DesktopRect rect;
    bool fullScreen = false;
    bool operator==(const WindowPlace&) const = default;
};

// The preference keys the window's place is kept under.
struct WindowPlaceKeys {
    static constexpr const char* kX = "windowX";
    static constexpr const char* kY = "windowY";
    static constexpr const char* kWidth = "windowWidth";
    static constexpr const char* kHeight = "windowHeight";
    static constexpr const char* kFullScreen = "windowFullScreen";
};

// The place kept in the preferences; none when no whole place is kept (a first run).
std::optional<WindowPlace> LoadWindowPlace(const IPreferences& prefs);
void SaveWindowPlace(IPreferences& prefs, const WindowPlace& place);

// The kept place made to fit the displays present (their usable areas): on the display it
// overlaps most, or centred on the first when it overlaps none (a display was unplugged); no
// larger than that display and no smaller than the minimum; wholly on it.
WindowPlace FitToDisplays(WindowPlace place, const std::vector<DesktopRect>& displays, int minWidth,
                          int minHeight);

// The size of the first window (no place kept): 540 × 960 at the desktop's usual 96 dots per
// inch, as much larger as the display's density is (in steps of a quarter), never smaller, and
// shrunk to fit the usable area with room for the window's frame. `dpi` is the display's density
// (0 when unknown); `pixelsPerUnit` how many pixels a window unit has when the window system
// scales windows itself (a high-density window's pixels per point), which that scale already
// covers. The size is in window units.
DesktopRect FirstWindowSize(float dpi, float pixelsPerUnit, const DesktopRect& usable);

// Whether asking for full screen can change the window: only a window manager makes a window
// full screen, and without one SDL would draw for the whole display into a window that keeps its
// size. True wherever it cannot be told (any window system but X).
bool FullScreenPossible(SDL_Window* window);

// Keeps the window's place in the preferences as the player moves, resizes and switches full
// screen, and puts a new window back where the last one was.
class WindowPlaceKeeper {
  public:
    WindowPlaceKeeper(SDL_Window* window, IPreferences& prefs) : window_(window), prefs_(prefs) {}
    // Applies the kept place (made to fit the displays) to the window not yet shown; returns
    // whether there was one. Once the window is shown it goes full screen if it was.
    bool Restore();
    // Follows moves, resizes and full-screen switches.
    void OnEvent(const SDL_Event& ev);
    // Records the window as it is now.
    void Record();

  private:
    SDL_Window* window_;
    IPreferences& prefs_;
    void Shown();
    bool fullScreenPending_ = false;
    bool fullScreenRefused_ = false;  // kept full screen, on a display that cannot give it
};

}  // namespace hexmire
