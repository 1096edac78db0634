#include "desktop/DesktopApp.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <dirent.h>
#include <sys/stat.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "base/Bytes.h"
#include "base/Log.h"
#include "board/Field.h"
#include "board/ModeController.h"
#include "data/GameData.h"
#include "desktop/DesktopAudio.h"
#include "desktop/DesktopCommands.h"
#include "desktop/DesktopShare.h"
#include "desktop/DesktopSystem.h"
#include "desktop/Gamepad.h"
#include "desktop/Keyboard.h"
#include "desktop/Offscreen.h"
#include "desktop/SceneRenderer.h"
#include "desktop/WindowIcon.h"
#include "desktop/WindowPlace.h"
#include "flow/GameManager.h"
#include "headless/Commands.h"
#include "headless/ScriptRunner.h"
#include "platform/AtomicFile.h"
#include "render/DrawList.h"
#include "scene/GameScene.h"
#include "scene/SceneData.h"
#include "screens/UIController.h"

namespace hexmire {

RendererChoice RendererChoiceFrom(const char* setting) {
    if (!setting) return RendererChoice::Auto;
    const std::string_view s(setting);
    if (s == "software") return RendererChoice::Software;
    if (s == "accelerated") return RendererChoice::Accelerated;
    if (!s.empty() && s != "auto") Log::Warning("HEXMIRE_RENDERER: expected software, accelerated or auto");
    return RendererChoice::Auto;
}

bool ParseWindowSize(const char* setting, int& width, int& height) {
    if (!setting) return false;
    int w = 0, h = 0;
    char x = 0, extra = 0;
    if (std::sscanf(setting, "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (w < 90 || h < 160 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

namespace {

constexpr double kFrame = kFrameBudget;

// A GPU the kernel drives shows up as a DRM device node; a machine without one rasterises in software.
bool HasGpuNode() {
#ifdef __EMSCRIPTEN__
    return true;  // the browser draws with WebGL
#endif
    DIR* d = opendir("/dev/dri");
    if (!d) return false;
    bool found = false;
    while (dirent* e = readdir(d))
        if (std::strncmp(e->d_name, "renderD", 7) == 0 || std::strncmp(e->d_name, "card", 4) == 0)
            found = true;
    closedir(d);
    return found;
}

// OpenGL that is itself a software rasteriser costs start-up time and memory for nothing.
bool SoftwareGl(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01);  // GL_RENDERER
    if (!name) return false;
    const std::string n(reinterpret_cast<const char*>(name));
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("Software") != std::string::npos;
}

class Window {
  public:
    bool Open(RendererChoice choice, std::shared_ptr<const PictureRegistry> registry) {
        registry_ = std::move(registry);
        int w = 540, h = 960;
        const bool given = ParseWindowSize(std::getenv("HEXMIRE_WINDOW"), w, h);
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {};
        float dpi = 0;
        if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) dpi = 0;
        if (!given) {
            const DesktopRect first = FirstWindowSize(dpi, 1.f, {usable.x, usable.y, usable.w, usable.h});
            w = first.w;
            h = first.h;
        }
        bool accelerated =
            choice == RendererChoice::Accelerated || (choice == RendererChoice::Auto && HasGpuNode());
        bool opened = false;
        if (accelerated && TryOpen(w, h, true)) {
            if (choice == RendererChoice::Auto && SoftwareGl(renderer_))
                Close();
            else
                opened = true;
        }
        if (!opened && !TryOpen(w, h, false)) return false;
#ifndef __EMSCRIPTEN__
        // The page sizes the browser's canvas itself, from its own device pixel ratio.
        if (!given) {
            // A window system that scales windows itself has given more pixels than units: the
            // density is partly its business, and the size is told in its units.
            int ow = 0, oh = 0;
            OutputSize(ow, oh);
            const float perUnit = static_cast<float>(ow) / static_cast<float>(std::max(1, w));
            if (perUnit > 1.01f) {
                const DesktopRect first =
                    FirstWindowSize(dpi, perUnit, {usable.x, usable.y, usable.w, usable.h});
                SDL_SetWindowSize(window_, first.w, first.h);
            }
        }
#endif
        return true;
    }

    void Close() {
        scene_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        renderer_ = nullptr;
        window_ = nullptr;
    }

    ~Window() {
        Close();
    }

    SceneRenderer& Scene() {
        return *scene_;
    }
    SDL_Window* Handle() {
        return window_;
    }
    SDL_Renderer* Renderer() {
        return renderer_;
    }
    bool Vsync() const {
        return vsync_;
    }

    void OutputSize(int& w, int& h) const {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }

    // Window coordinates of the pointer to world units of the canvas `canvas`.
    Vec2 PointerToWorld(int x, int y, Vec2 canvas) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        OutputSize(ow, oh);
        const Vec2 px{static_cast<float>(x) * static_cast<float>(ow) / static_cast<float>(std::max(1, ww)),
                      static_cast<float>(y) * static_cast<float>(oh) / static_cast<float>(std::max(1, wh))};
        return Viewport::Fit(ow, oh, canvas).ToWorld(px);
    }

    void Render(const ViewObject& root, double now, bool present) {
        scene_->Prepare(root, now);
        int w = 0, h = 0;
        OutputSize(w, h);
        scene_->Draw(w, h);
        if (present) SDL_RenderPresent(renderer_);
    }

    std::string Capture(const ViewObject& root, double now, const std::string& path) {
        Render(root, now, false);
        int w = 0, h = 0;
        OutputSize(w, h);
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
        const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3);
        SDL_RenderPresent(renderer_);
        if (rc != 0) return std::string("cannot read the window: ") + SDL_GetError();
        RgbImage image(w, h);
        image.pixels = std::move(rgb);
        const auto png = EncodePng(image);
        if (png.empty()) return "cannot encode the picture";
        std::string err;
        if (!WriteFileAtomic(path, png, &err)) return err;
        return {};
    }

    void ToggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!full && !FullScreenPossible(window_)) {
            Log::Info("full screen needs a window manager; the window stays as it is");
            return;
        }
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

  private:
    bool TryOpen(int w, int h, bool accelerated) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, accelerated ? "1" : "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // Shown once the game is built and the window is back where the player left it.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
#ifdef __EMSCRIPTEN__
        // The renderer draws flat pictures in order: a depth buffer would only be cleared and
        // composited with every frame, in software where the browser has no GPU.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
        if (accelerated) flags |= SDL_WINDOW_OPENGL;
        window_ = SDL_CreateWindow("Hexmire", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            Log::Error(std::string("cannot open a window: ") + SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 180, 320);
        renderer_ = SDL_CreateRenderer(
            window_, -1,
            accelerated ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            if (accelerated)
                Log::Info(std::string("no accelerated renderer (") + SDL_GetError() +
                          "); drawing in software");
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        scene_ = std::make_unique<SceneRenderer>(renderer_, FontPaths::FromEnvironment(), registry_);
        return true;
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<const PictureRegistry> registry_;
    std::unique_ptr<SceneRenderer> scene_;
    bool vsync_ = false;

  public:
    void Show() {
        SDL_ShowWindow(window_);
    }
};

// The window's frame loop: 60 frames a second while anything changes; otherwise it sleeps in the
// event wait until input arrives or the next timed event of the game clock is due.
class Loop {
  public:
    Loop(Game& game, Window& window, DesktopAudio* audio)
        : game_(game), window_(window), engine_(game.GetEngine()), audio_(audio) {}

    // The keyboard's focus ring and keys.
    void SetKeyboard(KeyboardControl* keys) { keys_ = keys; }

    // Sees every event first (the window's place keeper).
    void Observe(std::function<void(const SDL_Event&)> observer) { observer_ = std::move(observer); }

    // A controller's button (or the script's `pad`): the keyboard's actions, B the back key.
    bool Pad(PadButton button) {
        if (button == PadButton::B) {
            heldBack_ = true;
            return true;
        }
        return keys_ && keys_->Act(ActionForPad(button));
    }

    // Handles one event; returns whether it may change the game or the picture.
    bool Handle(const SDL_Event& ev, bool scripted) {
        if (observer_) observer_(ev);
        switch (ev.type) {
            case SDL_QUIT:
                game_.Quit();
                return true;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        game_.Focus(true);
                        return true;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        game_.Focus(false);
                        return true;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        Pause(true);
                        return true;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        Pause(false);
                        redraw_ = true;
                        return true;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_SHOWN:
                        redraw_ = true;
                        return true;
                    default:
                        return false;
                }
            case SDL_APP_WILLENTERBACKGROUND:
                Pause(true);
                return true;
            case SDL_APP_DIDENTERFOREGROUND:
                Pause(false);
                return true;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                window_.Scene().DropTextures();
                redraw_ = true;
                return true;
            case SDL_KEYDOWN:
                if (ev.key.repeat && !(keys_ && !scripted && KeyRepeats(ev.key))) return false;
                if (ev.key.keysym.sym == SDLK_F11) {
                    window_.ToggleFullscreen();
                    return true;
                }
                if (scripted) return false;
                if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
                    heldBack_ = true;
                    return true;
                }
                return keys_ && keys_->Act(ActionForKey(ev.key.keysym.sym, ev.key.keysym.mod));
            case SDL_CONTROLLERDEVICEADDED:
                // Plugged in now or present at the start: opened, so its buttons come as events.
                if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) pads_.push_back(pad);
                return false;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = pads_.begin(); it != pads_.end(); ++it)
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == ev.cdevice.which) {
                        SDL_GameControllerClose(*it);
                        pads_.erase(it);
                        break;
                    }
                return false;
            case SDL_CONTROLLERBUTTONDOWN: {
                if (scripted) return false;
                const auto button = PadButtonOf(ev.cbutton.button);
                return button && Pad(*button);
            }
            case SDL_CONTROLLERAXISMOTION: {
                if (scripted) return false;
                const auto step = stick_.Move(ev.caxis.axis, ev.caxis.value);
                return step && Pad(*step);
            }
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive as mouse events too (SDL's default), so a finger taps like the mouse.
                if (scripted || ev.button.button != SDL_BUTTON_LEFT) return false;
                pressed_ = Target(ev.button.x, ev.button.y);
                if (keys_ && keys_->RingShown()) {
                    keys_->OnPointer();
                    return true;
                }
                return false;
            case SDL_MOUSEWHEEL: {
                // Three lines a notch, in the window that scrolls (the privacy policy).
                if (scripted) return false;
                UIController* ui = game_.Scene() ? game_.Scene()->ui : nullptr;
                const int notches = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
                return ui && notches != 0 && ui->Scroll(-3.f * static_cast<float>(notches));
            }
            case SDL_MOUSEMOTION: {
                // A finger or the held button moves the text that scrolls; a drag is no tap.
                if (scripted || (ev.motion.state & SDL_BUTTON_LMASK) == 0 || ev.motion.yrel == 0)
                    return false;
                UIController* ui = game_.Scene() ? game_.Scene()->ui : nullptr;
                const Vec2 canvas = CanvasSizeOf(*engine_.Root());
                const float dy = window_.PointerToWorld(ev.motion.x, ev.motion.y, canvas).y -
                                 window_.PointerToWorld(ev.motion.x, ev.motion.y - ev.motion.yrel, canvas).y;
                if (!ui || !ui->Drag(dy)) return false;
                pressed_ = nullptr;
                return true;
            }
            case SDL_MOUSEBUTTONUP: {
                if (scripted || ev.button.button != SDL_BUTTON_LEFT) return false;
                // A click counts where it was pressed and released on the same button.
                ViewObject* released = Target(ev.button.x, ev.button.y);
                const bool tap = released && released == pressed_;
                pressed_ = nullptr;
                if (tap) heldTaps_.push_back(released);
                return tap;
            }
            default:
                return false;
        }
    }

    ViewObject* Target(int x, int y) {
        std::vector<DrawItem> items;
        BuildDrawList(*engine_.Root(), items);
        return FindTapTarget(items, window_.PointerToWorld(x, y, CanvasSizeOf(*engine_.Root())));
    }

    void Pause(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        if (paused)
            game_.Suspend();
        else
            game_.ResumeApp();
    }

    // One frame of dt seconds with the input taken since the last one, drawn when the picture
    // changed.
    void Step(double dt) {
        FollowWindowShape();
        for (ViewObject* tap : heldTaps_) engine_.QueueTap(tap);
        heldTaps_.clear();
        if (heldBack_) engine_.QueueBackKey();
        heldBack_ = false;
        game_.Frame(dt);
        if (keys_) keys_->BeforeDraw();
        SceneRenderer& scene = window_.Scene();
        scene.Prepare(*engine_.Root(), engine_.GetClock().time);
        const std::uint64_t sig = DrawSignature(scene.Items());
        const bool changed = sig != signature_;
        if (changed || redraw_ || scene.Animating()) {
            int w = 0, h = 0;
            window_.OutputSize(w, h);
            scene.Draw(w, h);
            SDL_RenderPresent(window_.Renderer());
            redraw_ = false;
        }
        signature_ = sig;
        settle_ = changed ? 2 : std::max(0, settle_ - 1);
        // After the picture: the sound's start (its library, device and clips) never holds one up.
        if (audio_) audio_->Update();
    }

    // The scene lays its screens out for the window's aspect (portrait or landscape); taps held
    // for this frame were found on the picture drawn before, so they still stand.
    void FollowWindowShape() {
        int w = 0, h = 0;
        window_.OutputSize(w, h);
        if (w == shownW_ && h == shownH_) return;
        shownW_ = w;
        shownH_ = h;
        const Vec2 before = game_.CanvasSize();
        game_.SetWindowSize(w, h);
        if (!(game_.CanvasSize() == before)) redraw_ = true;
    }

    bool Busy() const {
        return settle_ > 0 || redraw_ || engine_.HasFrameWaiters() || window_.Scene().Animating() ||
               (audio_ && audio_->Fading());
    }

    // Milliseconds until the next timed event of the game is due; -1 when nothing is waiting.
    int MillisToNextTimedEvent() const {
        const double next = engine_.NextTimedEventTime();
        const Clock& c = engine_.GetClock();
        if (next < 0 || c.timeScale <= 0) return -1;
        const double real = (next - c.time) / c.timeScale;
        return static_cast<int>(std::clamp(std::ceil(real * 1000.0), 0.0, 3600.0 * 1000.0));
    }

    void Run() {
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        auto since = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - last) / freq; };
        // Real milliseconds until the game's next timed event; -1 when none is waiting.
        auto dueIn = [&] {
            const int ms = MillisToNextTimedEvent();
            return ms < 0 ? -1 : std::max(0, ms - static_cast<int>(since() * 1000.0));
        };
        settle_ = 2;
        while (!game_.QuitRequested()) {
            const bool busy = Busy();
            const int timeout = busy ? static_cast<int>(std::max(0.0, (kFrame - since()) * 1000.0)) : dueIn();
            SDL_Event ev;
            bool relevant = false;
            const int got = timeout < 0 ? SDL_WaitEvent(&ev) : SDL_WaitEventTimeout(&ev, timeout);
            if (got) {
                relevant |= Handle(ev, false);
                while (SDL_PollEvent(&ev)) relevant |= Handle(ev, false);
            }
            if (game_.QuitRequested()) break;
            const double dt = since();
            if (busy) {
                if (!relevant && dt < kFrame - 0.0015)
                    continue;  // woken early by an event that changes nothing
            } else if (!relevant && dueIn() != 0) {
                continue;  // idle, and nothing is due yet
            }
            if (relevant) settle_ = 2;
            last = SDL_GetPerformanceCounter();
            const FrameSteps steps = StepsAfter(dt, busy);
            if (steps.catchUp > 0) game_.Frame(steps.catchUp);
            Step(steps.step);
        }
    }

#ifdef __EMSCRIPTEN__
    // One pass of Run for the browser's frame callback, which never waits: idle, it pauses the
    // callback until input arrives (Wake) or the game's next timed event is due.
    void Tick() {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (last_ == 0) last_ = now;
        const double dt =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        const bool busy = Busy();
        SDL_Event ev;
        bool relevant = false;
        while (SDL_PollEvent(&ev)) relevant |= Handle(ev, false);
        if (game_.QuitRequested()) {
            emscripten_cancel_main_loop();
            return;
        }
        if (!busy && !relevant) {
            const int due = MillisToNextTimedEvent();
            const int left = due < 0 ? -1 : std::max(0, due - static_cast<int>(dt * 1000.0));
            if (left != 0) {
                Sleep(left);
                return;
            }
        }
        if (relevant) settle_ = 2;
        last_ = now;
        const FrameSteps steps = StepsAfter(dt, busy);
        if (steps.catchUp > 0) game_.Frame(steps.catchUp);
        Step(steps.step);
    }

    void Sleep(int millis) {
        if (sleeping_) return;
        sleeping_ = true;
        emscripten_pause_main_loop();
        if (millis > 0)
            emscripten_async_call([](void* self) { static_cast<Loop*>(self)->Wake(); }, this, millis);
    }

    void Wake() {
        if (!sleeping_) return;
        sleeping_ = false;
        emscripten_resume_main_loop();
    }

    // Hiding or closing the page gets no later frame: the game hears of it at once.
    static int Watch(void* self, SDL_Event* ev) {
        Loop& loop = *static_cast<Loop*>(self);
        if (ev->type == SDL_WINDOWEVENT && ev->window.event == SDL_WINDOWEVENT_HIDDEN) {
            loop.Pause(true);
        } else if (ev->type == SDL_WINDOWEVENT && ev->window.event == SDL_WINDOWEVENT_SHOWN) {
            loop.Pause(false);
        } else if (ev->type == SDL_APP_TERMINATING) {
            loop.game_.Quit();
        }
        loop.Wake();
        return 1;
    }

    // Hands the frames to the browser; from main, main is left for good.
    void RunInBrowser(bool fromMain) {
        settle_ = 2;
        SDL_AddEventWatch(&Loop::Watch, this);
        emscripten_set_main_loop_arg([](void* self) { static_cast<Loop*>(self)->Tick(); }, this, 0,
                                     fromMain ? 1 : 0);
    }

    // The first picture a piece at a time: the game stands still (no time passes) and nothing is
    // drawn while its pictures and texts are made, `budget` seconds a call; true once all are.
    bool PaintFirstPicture(double budget) {
        FollowWindowShape();
        game_.Frame(0);
        SceneRenderer& scene = window_.Scene();
        scene.Prepare(*engine_.Root(), engine_.GetClock().time);
        int w = 0, h = 0;
        window_.OutputSize(w, h);
        return scene.PaintAhead(w, h, budget);
    }
#endif

    // The fixed-step frame of scripts: events are served (closing still quits); the player's input
    // is taken only when the script lets it in (`window-input on`).
    void ScriptFrame() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) Handle(ev, !scriptInput);
        if (game_.QuitRequested()) return;
        Step(ScriptRunner::kStep);
    }

    bool scriptInput = false;

  private:
    Game& game_;
    Window& window_;
    Engine& engine_;
    DesktopAudio* audio_;
    std::function<void(const SDL_Event&)> observer_;
    KeyboardControl* keys_ = nullptr;
    ViewObject* pressed_ = nullptr;
    std::vector<ViewObject*> heldTaps_;  // taken by the next frame
    bool heldBack_ = false;
    std::vector<SDL_GameController*> pads_;
    StickSteps stick_;
    std::uint64_t signature_ = 0;
#ifdef __EMSCRIPTEN__
    Uint64 last_ = 0;
    bool sleeping_ = false;
#endif
    int settle_ = 0;
    int shownW_ = 0, shownH_ = 0;  // the output size the layout was last chosen for
    bool redraw_ = true;
    bool paused_ = false;
};

#ifdef __EMSCRIPTEN__
// The page's questions for its tests: `state` and `locate ...`, answered as the script commands
// answer them (one JSON line; `locate` in pixels of the canvas). Nothing that changes the game.
ScriptRunner* browserQueries = nullptr;

std::string AnswerQuery(const std::string& line) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    if (!browserQueries) return nlohmann::json{{"error", "the game has not started"}}.dump();
    if (name != "state" && name != "locate") return nlohmann::json{{"error", "only state and locate"}}.dump();
    std::ostringstream out, err;
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    browserQueries->RunLine(line);
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    if (!err.str().empty()) return nlohmann::json{{"error", err.str()}}.dump();
    return out.str();
}
#endif

}  // namespace

FrameSteps StepsAfter(double gap, bool wasBusy) {
    if (gap < 0) gap = 0;
    // A hitch while busy does not make animations jump.
    if (wasBusy) return {0, std::min(gap, 0.1)};
    if (gap <= kFrame) return {0, gap};
    return {gap - kFrame, kFrame};
}

void ShowStartError(const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Hexmire", text.c_str(), nullptr);
}

namespace {

void PushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// A session bus named in the environment, or at its usual place in the runtime folder.
bool SessionBusFindable() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st {};
    return stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The window system and the font library; false, having said why, when either cannot start.
bool StartLibraries() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // With no display server named, the window system library falls back to a driver that
    // shows nothing, and the game would run unseen holding the data folder's lock.
    const auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) {
        std::cerr
            << "error: cannot start the window system: no display (neither DISPLAY nor WAYLAND_DISPLAY is "
               "set); run it on a desktop, or use --headless\n";
        return false;
    }
#endif
    // The game takes no typed text, so the X input method's table of compose sequences (a good
    // part of the start-up time) is not read. Only for this call: programs we start later (the
    // address opener) inherit the environment as it was.
    const bool composeGiven = std::getenv("XCOMPOSEFILE") != nullptr;
    if (!composeGiven) setenv("XCOMPOSEFILE", "/dev/null", 1);
    // With no session bus to be found, the bus library would fork a helper to start one for the
    // display (the input method's look-up asks for it): a process and a bus for nothing the game
    // uses, and the larger part of the window system's start.
    const bool busGiven = SessionBusFindable();
    if (!busGiven) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    const int initialised = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (!busGiven) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!composeGiven) unsetenv("XCOMPOSEFILE");
    if (initialised != 0) {
        std::cerr << "error: cannot start the window system: " << SDL_GetError() << "\n";
        return false;
    }
    if (TTF_Init() != 0) {
        std::cerr << "error: cannot start the font library: " << TTF_GetError() << "\n";
        SDL_Quit();
        return false;
    }
    return true;
}

void StopLibraries() {
    TTF_Quit();
    SDL_Quit();
}

// Everything a run in the window holds, on the heap: in the browser the frames go on after
// RunDesktop has returned, so the page keeps it all for its whole life.
struct DesktopRun {
    std::unique_ptr<Window> window;
    std::unique_ptr<DesktopRenderer> renderer;  // the game's once it is built
    std::unique_ptr<Game> game;
    DesktopAudio* sound = nullptr;
    std::unique_ptr<Loop> loop;
    std::unique_ptr<WindowPlaceKeeper> place;
    std::unique_ptr<KeyboardControl> keys;
};

// The start's steps, in order (the page takes one a browser frame). Opens the window; false,
// having said why, when it cannot.
bool OpenWindow(DesktopRun& run) {
    run.window = std::make_unique<Window>();
    Window& window = *run.window;
    run.renderer = std::make_unique<DesktopRenderer>([&window](int& w, int& h) { window.OutputSize(w, h); });
    if (!window.Open(RendererChoiceFrom(std::getenv("HEXMIRE_RENDERER")), run.renderer->Registry())) {
        std::cerr << "error: cannot open the game window\n";
        return false;
    }
    return true;
}

// Builds the game in the window; false, having said why, when its scene data cannot be used.
bool BuildGame(DesktopRun& run, const GameOptions& options, const std::string& script) {
    GameOptions opt = options;
    if (!opt.makeShare) opt.makeShare = [] { return std::make_unique<DesktopShare>(); };
    opt.headless = false;
    auto system = std::make_unique<DesktopSystem>(PushQuit);
    const std::string assets = opt.assetDir.empty() ? FindAssetDir() : opt.assetDir;
    auto audio = std::make_unique<DesktopAudio>(assets.empty() ? std::string() : assets + "/sounds");
    run.sound = audio.get();
    try {
        run.game = std::make_unique<Game>(opt, std::move(system), std::move(run.renderer), std::move(audio));
    } catch (const std::exception& e) {
        // Scene data that cannot be used: the game does not start, and says why.
        const std::string why = PrintableBytes(e.what());  // it names the scene data's folder
        std::cerr << "error: " << why << "\n";
        const std::string text = "Hexmire cannot start:\n" + why;
        if (script.empty())
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Hexmire", text.c_str(), run.window->Handle());
        return false;
    }
    return true;
}

// The game's loop, keys and window place, and the window shown (its first picture comes next).
void Attach(DesktopRun& run, const std::function<void(Game&)>& started) {
    Window& window = *run.window;
    Game& game = *run.game;
    if (started) started(game);
    run.loop = std::make_unique<Loop>(game, window, run.sound);
    Loop& loop = *run.loop;
    run.place = std::make_unique<WindowPlaceKeeper>(window.Handle(), game.Prefs());
    WindowPlaceKeeper& place = *run.place;
    if (!std::getenv("HEXMIRE_WINDOW")) place.Restore();
    loop.Observe([&place](const SDL_Event& ev) { place.OnEvent(ev); });
    run.keys = std::make_unique<KeyboardControl>(game.GetEngine(), game.Scene(), PushQuit);
    loop.SetKeyboard(run.keys.get());
    window.Show();
}

// What waits for the first picture, so that it costs the start nothing.
void AfterFirstPicture(DesktopRun& run, const std::string& script) {
    Window& window = *run.window;
    Game& game = *run.game;
#ifndef __EMSCRIPTEN__
    // The icon is the window manager's, for the task bar (the page has icons of its own).
    SetWindowIcon(window.Handle());
#endif
    // Controllers present are announced as added, as a controller plugged in later is.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Info(std::string("no game controllers: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
    (void)script;
    ProbeDataFolder(game.Data());  // the page's storage reports itself, once, under the title
#else
    if (!ProbeDataFolder(game.Data()) && script.empty()) {
        const std::string text = "Your progress cannot be saved: the folder " +
                                 PrintableBytes(game.Data().Path()) +
                                 " cannot be written.\nThe game runs, but nothing is kept when you close it.";
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Hexmire", text.c_str(), window.Handle());
    }
#endif
}

// Opens the window, builds the game in it, puts it where the player left it and draws the
// first picture; null (having said why) when the game cannot start.
std::unique_ptr<DesktopRun> SetUp(const GameOptions& options, const std::string& script,
                                  const std::function<void(Game&)>& started) {
    auto run = std::make_unique<DesktopRun>();
    if (!OpenWindow(*run) || !BuildGame(*run, options, script)) return nullptr;
    Attach(*run, started);
    run->loop->Step(0);  // start-up: pending starts run before the first picture
    AfterFirstPicture(*run, script);
    return run;
}

// The script's commands of the window beside everything the headless runner knows.
void AddWindowCommands(ScriptRunner& runner, DesktopRun& run) {
    Window& window = *run.window;
    Game& game = *run.game;
    Loop& loop = *run.loop;
    // Clicks and keys of the window reach the game between script lines (a test that
    // clicks real pixels).
    // A controller's button, down the same path as a real one's.
    runner.AddCommand("pad", [&loop](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 1, "pad up|down|left|right|a|b|start|lb|rb");
        const auto button = PadButtonNamed(a[0]);
        if (!button) throw ScriptError("pad: expected up, down, left, right, a, b, start, lb or rb");
        loop.Pad(*button);
        loop.ScriptFrame();
    });
    // Where the focus ring is, for the tests that play with it.
    runner.AddStateField([keys = run.keys.get()](nlohmann::json& out) {
        const KeyboardControl::Focus f = keys->Where();
        if (!f.shown)
            out["focus"] = nullptr;
        else if (f.onBoard)
            out["focus"] = {{"place", {f.i, f.j}}};
        else
            out["focus"] = {{"button", f.button}};
    });
    runner.AddCommand("window-input", [&loop](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 1, 1, "window-input on|off");
        if (a[0] != "on" && a[0] != "off") throw ScriptError("window-input: expected on or off");
        loop.scriptInput = a[0] == "on";
    });
    AddScreenshotCommand(runner, [&window, &game](const std::string& path) {
        return window.Capture(*game.GetEngine().Root(), game.GetEngine().GetClock().time, path);
    });
    AddLocateCommand(runner, [&window, &game] {
        int w = 0, h = 0;
        window.OutputSize(w, h);
        return Viewport::Fit(w, h, CanvasSizeOf(*game.GetEngine().Root()));
    });
    // The window itself takes the size; the layout follows at the next frame, as it does
    // when the player drags the window's edge.
    runner.AddCommand("window-size", [&window, &loop](const ScriptRunner::Args& a) {
        ScriptRunner::ExpectArgs(a, 2, 2, "window-size W H");
        const int w = ScriptRunner::ParseInt(a[0], "W"), h = ScriptRunner::ParseInt(a[1], "H");
        if (w < 180 || h < 320 || w > 16384 || h > 16384)
            throw ScriptError("window-size: expected at least 180 x 320 and at most 16384 a side");
        SDL_SetWindowFullscreen(window.Handle(), 0);
        SDL_SetWindowSize(window.Handle(), w, h);
        loop.ScriptFrame();
    });
}

// The script at the fixed step, each frame drawn; its exit code.
int RunScript(DesktopRun& run, const std::string& script) {
    Loop& loop = *run.loop;
    ScriptRunner runner(
        *run.game, [&loop] { loop.ScriptFrame(); }, std::cout);
    RegisterCommands(runner);
    AddWindowCommands(runner, run);
    if (script == "-") return runner.Run(std::cin);
    std::ifstream in(script);
    if (!in) {
        std::cerr << "error: cannot read script " << script << "\n";
        return 2;
    }
    return runner.Run(in);
}

#ifdef __EMSCRIPTEN__
// Hands the frames to the page, which keeps the run for its whole life. Called from main (which
// it leaves for good) or from a frame of the start (which it returns to).
void RunInBrowser(std::unique_ptr<DesktopRun> held, bool fromMain) {
    DesktopRun& run = *held.release();
    Window& window = *run.window;
    Game& game = *run.game;
    browserQueries = new ScriptRunner(
        game, [] {}, std::cout);
    RegisterCommands(*browserQueries);
    AddLocateCommand(*browserQueries, [&window, &game] {
        int w = 0, h = 0;
        window.OutputSize(w, h);
        return Viewport::Fit(w, h, CanvasSizeOf(*game.GetEngine().Root()));
    });
    run.loop->RunInBrowser(fromMain);
}

// The page's start, a step a browser frame: the browser's thread is handed back between the
// window, the game's build and the first screen's pictures, which are made a few milliseconds a
// frame while the page's cover hides the canvas. The cover goes once the screen is drawn whole.
class BrowserStart {
  public:
    static void Begin(const GameOptions& options, const std::function<void(Game&)>& started,
                      const std::function<bool()>& ready) {
        auto* start = new BrowserStart(options, started, ready);  // deletes itself at its last step
        emscripten_set_main_loop_arg([](void* self) { static_cast<BrowserStart*>(self)->Next(); }, start, 0,
                                     1);
    }

  private:
    // Painting's share of a frame: Lighthouse's slowed-down phone counts a task over 50 ms,
    // which is a little over 12 ms here.
    static constexpr double kPaintBudget = 0.006;

    BrowserStart(const GameOptions& options, std::function<void(Game&)> started, std::function<bool()> ready)
        : options_(options),
          started_(std::move(started)),
          ready_(std::move(ready)),
          run_(std::make_unique<DesktopRun>()) {}

    void Next() {
        switch (step_) {
            case 0:
                if (!StartLibraries()) return Stop(false);
                break;
            case 1:
                if (!OpenWindow(*run_)) return Stop(true);
                break;
            case 2:
                if (ready_ && !ready_()) return;  // asked again next frame
                if (!BuildGame(*run_, options_, "")) return Stop(true);
                Attach(*run_, started_);
                break;
            default:
                if (!run_->loop->PaintFirstPicture(kPaintBudget)) return;
                run_->loop->Step(0);
                emscripten_cancel_main_loop();
                // A task of its own, after the browser has shown the picture.
                emscripten_async_call(
                    [](void* run) { AfterFirstPicture(*static_cast<DesktopRun*>(run), ""); }, run_.get(), 0);
                RunInBrowser(std::move(run_), false);
                EM_ASM({
                    if (Module["hexmireShown"]) Module["hexmireShown"]();
                });
                delete this;
                return;
        }
        ++step_;
    }

    // The game cannot start here; the page says so.
    void Stop(bool librariesStarted) {
        emscripten_cancel_main_loop();
        run_.reset();
        if (librariesStarted) StopLibraries();
        EM_ASM({
            if (Module["hexmireFailed"]) Module["hexmireFailed"]();
        });
        delete this;
    }

    GameOptions options_;
    std::function<void(Game&)> started_;
    std::function<bool()> ready_;
    std::unique_ptr<DesktopRun> run_;
    int step_ = 0;
};
#endif

}  // namespace

int RunDesktop(const GameOptions& options, const std::string& script,
               const std::function<void(Game&)>& started,
               [[maybe_unused]] const std::function<bool()>& ready) {
#ifdef __EMSCRIPTEN__
    if (script.empty()) {
        BrowserStart::Begin(options, started, ready);
        return 0;
    }
#endif
    if (!StartLibraries()) return 1;
    int code = 1;
    if (auto run = SetUp(options, script, started)) {
        code = script.empty() ? 0 : RunScript(*run, script);
        if (code == 0 && !run->game->QuitRequested()) {
#ifdef __EMSCRIPTEN__
            RunInBrowser(std::move(run), true);
            return 0;
#else
            run->loop->Run();
#endif
        }
        run->game->Quit();  // closing the window: the game's quit handlers save
    }
    StopLibraries();
    return code;
}

}  // namespace hexmire

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE const char* hexmire_query(const char* line) {
    static std::string answer;
    answer = hexmire::AnswerQuery(line ? line : "");
    return answer.c_str();
}
#endif
