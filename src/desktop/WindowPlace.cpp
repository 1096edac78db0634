#include "desktop/WindowPlace.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>

#include "platform/Preferences.h"

namespace hexmire {

namespace {

constexpr int kMinWidth = 180, kMinHeight = 320;

// Shared area, or 0 when the rectangles only touch or are apart. The 64-bit type keeps the product
// from overflowing.
long long Overlap(const DesktopRect& a, const DesktopRect& b) {
    const long long w = std::min<long long>(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min<long long>(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

std::vector<DesktopRect> Displays() {
    std::vector<DesktopRect> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int k = 0; k < n; ++k) {
        SDL_Rect r{};
        // Displays whose bounds cannot be read are left out; an error count below zero gives an
        // empty list.
        if (SDL_GetDisplayUsableBounds(k, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

}  // namespace

bool FullScreenPossible(SDL_Window* window) {
#if defined(HEXMIRE_HAS_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // A window manager that can make windows full screen names its window on the root window.
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int rc = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                      &type, &format, &count, &after, &data);
    const bool found = rc == Success && data && count == 1;
    if (data) XFree(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

std::optional<WindowPlace> LoadWindowPlace(const IPreferences& prefs) {
    using K = WindowPlaceKeys;
    // All four numbers are needed for a usable rectangle; the full-screen key may be missing and
    // then counts as off.
    for (const char* key : {K::kX, K::kY, K::kWidth, K::kHeight})
        if (!prefs.HasKey(key)) return std::nullopt;
    WindowPlace p;
    p.rect = {prefs.GetInt(K::kX), prefs.GetInt(K::kY), prefs.GetInt(K::kWidth), prefs.GetInt(K::kHeight)};
    p.fullScreen = prefs.GetInt(K::kFullScreen, 0) != 0;
    return p;
}

void SaveWindowPlace(IPreferences& prefs, const WindowPlace& place) {
    using K = WindowPlaceKeys;
    // Only what changed: the store writes its file when something did.
    auto set = [&](const char* key, int v) {
        if (!prefs.HasKey(key) || prefs.GetInt(key) != v) prefs.SetInt(key, v);
    };
    set(K::kX, place.rect.x);
    set(K::kY, place.rect.y);
    set(K::kWidth, place.rect.w);
    set(K::kHeight, place.rect.h);
    set(K::kFullScreen, place.fullScreen ? 1 : 0);
}

DesktopRect FirstWindowSize(float dpi, float pixelsPerUnit, const DesktopRect& usable) {
    constexpr float kUsualDpi = 96.f;
    constexpr int kBaseWidth = 540, kBaseHeight = 960, kFrameRoom = 60;
    float scale = dpi > 0 ? dpi / kUsualDpi : 1.f;
    scale /= std::max(1.f, pixelsPerUnit);
    scale = std::clamp(std::round(scale * 4.f) / 4.f, 1.f, 8.f);
    int w = static_cast<int>(std::lround(kBaseWidth * scale)),
        h = static_cast<int>(std::lround(kBaseHeight * scale));
    // The picture keeps 9 : 16, so the window shrinks by whichever side is short of room.
    if (usable.h > 0 && h > usable.h - kFrameRoom) {
        h = std::max(320, usable.h - kFrameRoom);
        w = h * 9 / 16;
    }
    if (usable.w > 0 && w > usable.w - kFrameRoom) {
        w = std::max(180, usable.w - kFrameRoom);
        h = w * 16 / 9;
    }
    return {0, 0, w, h};
}

// The size is settled before the position, because centring and clamping both depend on the final
// width and height. Without displays only the minimum size is applied.
WindowPlace FitToDisplays(WindowPlace place, const std::vector<DesktopRect>& displays, int minWidth,
                          int minHeight) {
    DesktopRect& r = place.rect;
    r.w = std::max(r.w, minWidth);
    r.h = std::max(r.h, minHeight);
    if (displays.empty()) return place;
    const DesktopRect* best = nullptr;
    long long most = 0;
    for (const DesktopRect& d : displays) {
        const long long o = Overlap(r, d);
        // The strict comparison keeps the earlier display on a tie and leaves `best` null when
        // nothing overlaps.
        if (o > most) {
            most = o;
            best = &d;
        }
    }
    const bool lost = best == nullptr;
    const DesktopRect& d = lost ? displays.front() : *best;
    // On a display smaller than the minimum, the minimum wins and the window sticks out.
    r.w = std::clamp(r.w, std::min(minWidth, d.w), std::max(minWidth, d.w));
    r.h = std::clamp(r.h, std::min(minHeight, d.h), std::max(minHeight, d.h));
    if (lost) {
        r.x = d.x + (d.w - r.w) / 2;
        r.y = d.y + (d.h - r.h) / 2;
    } else {
        // A window 800 wide on a display spanning 0 to 1920 may start at 0 to 1120, so 1500
        // becomes 1120. The inner max keeps the range valid when the window is wider than the
        // display.
        r.x = std::clamp(r.x, d.x, std::max(d.x, d.x + d.w - r.w));
        r.y = std::clamp(r.y, d.y, std::max(d.y, d.y + d.h - r.h));
    }
    return place;
}

bool WindowPlaceKeeper::Restore() {
    const auto kept = LoadWindowPlace(prefs_);
    if (!kept) return false;
    const WindowPlace p = FitToDisplays(*kept, Displays(), kMinWidth, kMinHeight);
    SDL_SetWindowSize(window_, p.rect.w, p.rect.h);
    SDL_SetWindowPosition(window_, p.rect.x, p.rect.y);
    fullScreenPending_ = p.fullScreen;
    return true;
}

void WindowPlaceKeeper::Shown() {
    // Full screen is asked of the window system once it shows the window (on the display it is on).
    if (fullScreenPending_) {
        if (FullScreenPossible(window_))
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        else
            fullScreenRefused_ = true;  // still full screen for a later run that has a window manager
    }
    fullScreenPending_ = false;
}

void WindowPlaceKeeper::Record() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    WindowPlace p = LoadWindowPlace(prefs_).value_or(WindowPlace{});
    p.fullScreen = fullScreenRefused_ || (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // Full screen, minimised or maximised, the window keeps the place it goes back to.
    if (!p.fullScreen && !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) {
        SDL_GetWindowPosition(window_, &p.rect.x, &p.rect.y);
        SDL_GetWindowSize(window_, &p.rect.w, &p.rect.h);
        // The position is the inside's, but a window manager places a new window's frame at the
        // position asked for: kept as the inside, the window would slide by its title bar and
        // border on every start.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
            p.rect.x -= std::max(0, left);
            p.rect.y -= std::max(0, top);
        }
    }
    if (p.rect.w <= 0 || p.rect.h <= 0) return;
    SaveWindowPlace(prefs_, p);
}

void WindowPlaceKeeper::OnEvent(const SDL_Event& ev) {
    if (ev.type == SDL_QUIT) {
        Record();  // before the game's quit writes the preferences
        return;
    }
    if (ev.type != SDL_WINDOWEVENT || ev.window.windowID != SDL_GetWindowID(window_)) return;
    switch (ev.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            Shown();
            break;
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            Record();
            break;
        default:
            break;
    }
}

}  // namespace hexmire
