#include "desktop/DemoAds.h"

#include "engine/Engine.h"
#include "engine/Translation.h"
#include "engine/ViewObject.h"
#include "looks/Images.h"
#include "platform/MainThreadQueue.h"
#include "render/DrawList.h"

namespace hexmire {

namespace {

constexpr float kWidth = 540, kHeight = 960, kBannerHeight = 36;

// A rectangle is the white picture tinted with `color`. `y` is the offset from the parent's
// position, positive upwards.
ViewObject* Box(ViewObject* parent, const char* name, Vec2 size, Color color, float y = 0) {
    ViewObject* o = parent->CreateChild(name);
    o->Rect().size = size;
    o->Picture().image = images::kWhite;
    o->Picture().color = color;
    o->localPosition = {0, y, 0};
    return o;
}

// A line of words, in a box a little narrower than the card: a longer language's line shrinks
// before it reaches the card's edge.
ViewObject* Words(ViewObject* parent, const char* name, const std::string& text, float size, float y,
                  Color color, bool bold = false, float width = 420) {
    ViewObject* o = parent->CreateChild(name);
    o->Rect().size = {width, size * 1.6f};
    o->localPosition = {0, y, 0};
    o->Text().text = text;
    o->Text().size = size;
    o->Text().color = color;
    o->Text().bold = bold;
    return o;
}

// Counts the card's time on the real clock and ends the show; shows the skip button when due.
class DemoAdCard : public Component {
  public:
    // Show sets these fields right after adding the component; Run uses them without null checks.
    DemoAdNetwork* network = nullptr;
    ViewObject* skip = nullptr;
    ViewObject* countdown = nullptr;
    double shownAt = 0;

    void Start() override { StartSequence(Run(this)); }

  private:
    static Sequence Run(DemoAdCard* self) {
        for (;;) {
            const double t = self->GetClock().unscaledTime - self->shownAt;
            if (t >= DemoAdNetwork::kShowSeconds) {
                // Finish destroys the card this component sits on, so the sequence ends at once
                // and does not touch `self` again.
                self->network->Finish(ShowCompletionState::Completed);
                co_return;
            }
            if (t >= DemoAdNetwork::kSkipAfter && !self->skip->ActiveSelf()) self->skip->SetActive(true);
            // Rounds the remaining time up to whole seconds: 0.1 s in, 4.9 becomes 4 + 1 = 5; at
            // 4.9 s, 0.1 becomes 0 + 1 = 1.
            self->countdown->Text().text =
                std::to_string(static_cast<int>(DemoAdNetwork::kShowSeconds - t) + 1);
            co_await NextFrame{};
        }
    }
};

// Keeps the banner on the canvas's bottom edge, which a tall window moves down.
class DemoBannerPlace : public Component {
  public:
    static void Place(ViewObject& banner, const Engine& engine) {
        banner.localPosition.y = (kBannerHeight - CanvasSizeOf(*engine.Root()).y) / 2;
    }
    void Update() override { Place(*Object(), *GetEngine()); }
};

}  // namespace

DemoAdNetwork::DemoAdNetwork(MainThreadQueue& queue) : queue_(queue) {}

// The views belong to the engine, which the game ends before its platform services: they go with it.
DemoAdNetwork::~DemoAdNetwork() = default;

// Both the network and the listener may be gone when the queue runs the call, so each is watched
// through a weak pointer. Without the network the call is dropped, as it may use `this`. Without
// the listener it still runs, but with null, so each callback must check its argument.
void DemoAdNetwork::Later(IAdNetworkListener* listener, std::function<void(IAdNetworkListener*)> call) {
    std::weak_ptr<int> alive = alive_;
    std::weak_ptr<const int> token = listener ? listener->LifeToken() : std::weak_ptr<const int>{};
    queue_.Post([alive, token, listener, call = std::move(call)] {
        if (alive.expired()) return;
        call(listener && !token.expired() ? listener : nullptr);
    });
}

void DemoAdNetwork::Initialize(const std::string&, bool, IAdNetworkListener* listener) {
    Later(listener, [this](IAdNetworkListener* l) {
        // Set when the queue runs the call, even if the listener has gone; until then
        // IsInitialized stays false.
        initialized_ = true;
        if (l) l->OnInitializationComplete();
    });
}

void DemoAdNetwork::Load(const std::string& placement, IAdNetworkListener* listener) {
    Later(listener, [placement](IAdNetworkListener* l) {
        if (l) l->OnAdLoaded(placement);
    });
}

void DemoAdNetwork::Show(const std::string& placement, IAdNetworkListener* listener) {
    if (card_) {
        Later(listener, [placement](IAdNetworkListener* l) {
            if (l) l->OnShowFailure(placement, AdNetworkError::AlreadyShowing, "An ad is already showing.");
        });
        return;
    }
    Engine& engine = Engine::Get();
    showing_ = placement;
    listener_ = listener;
    // Over everything else, and catching every tap meant for what lies under it.
    card_ = engine.CreateObject("DemoAd");
    // Wide enough for the widest landscape canvas, tall enough for the tallest portrait one.
    ViewObject* shade = Box(card_, "Shade", {kHeight * 3, kHeight * 2}, Color::Rgb(10, 12, 24, 235));
    shade->Button();
    ViewObject* panel = Box(card_, "Panel", {440, 560}, Color::Rgb(246, 241, 230));
    Box(panel, "Band", {440, 90}, Color::Rgb(92, 120, 200), 235);
    Words(panel, "Label", N_("DEMO ADVERTISEMENT"), 26, 235, Color::Rgb(255, 255, 255), true);
    Words(panel, "Line1", N_("This is a demonstration of an ad."), 20, 110, Color::Rgb(40, 40, 60));
    // TRANSLATORS: the first half of a sentence on two lines, the next text its second half.
    Words(panel, "Line2", N_("No real advertisement is shown"), 20, 70, Color::Rgb(40, 40, 60));
    // TRANSLATORS: the second half of "No real advertisement is shown ...".
    Words(panel, "Line3", N_("and nothing is sent anywhere."), 20, 40, Color::Rgb(40, 40, 60));
    Words(panel, "Line4",
          placement.find("Rewarded") != std::string::npos ? N_("Watch to the end for your second chance.")
                                                          : N_("The game goes on when it ends."),
          18, -20, Color::Rgb(90, 90, 110));
    ViewObject* countdown = Words(panel, "Countdown", "5", 44, -110, Color::Rgb(92, 120, 200), true);
    ViewObject* skip = Box(panel, "AdSkip", {180, 60}, Color::Rgb(92, 120, 200), -215);
    skip->Picture().image = images::kButton;
    skip->Button().onClick.Add(this, "Skip", [this] { Finish(ShowCompletionState::Skipped); });
    Words(skip, "Text", N_("Skip"), 24, 0, Color::Rgb(255, 255, 255), true, 156)->Text().shadow = true;
    skip->SetActive(false);
    auto* timer = card_->AddComponent<DemoAdCard>();
    timer->network = this;
    timer->skip = skip;
    timer->countdown = countdown;
    timer->shownAt = timer->GetClock().unscaledTime;
    Later(listener, [placement](IAdNetworkListener* l) {
        if (l) l->OnShowStart(placement);
    });
}

void DemoAdNetwork::Finish(ShowCompletionState state) {
    // The skip button and the timer can both end a show; whichever comes second finds no card and
    // reports nothing.
    if (!card_) return;
    Engine::Get().Destroy(card_);
    // Cleared before the result is delivered, so a listener can start the next show from
    // OnShowComplete.
    card_ = nullptr;
    const std::string placement = showing_;
    Later(listener_, [placement, state](IAdNetworkListener* l) {
        if (l) l->OnShowComplete(placement, state);
    });
    listener_ = nullptr;
    showing_.clear();
}

void DemoAdNetwork::LoadBanner(const std::string&, std::function<void()> onLoaded,
                               std::function<void(const std::string&)>) {
    // Loading succeeds without a listener, so null is passed and the error callback is not used.
    Later(nullptr, [onLoaded](IAdNetworkListener*) {
        if (onLoaded) onLoaded();
    });
}

void DemoAdNetwork::ShowBanner(const std::string&) {
    if (!banner_) {
        Engine& engine = Engine::Get();
        banner_ = engine.CreateObject("DemoBanner");
        DemoBannerPlace::Place(*banner_, engine);
        banner_->AddComponent<DemoBannerPlace>();
        Box(banner_, "Strip", {kWidth, kBannerHeight}, Color::Rgb(92, 120, 200, 230));
        Words(banner_, "Text", N_("Demo banner: no real advertisement"), 15, 0, Color::Rgb(255, 255, 255));
    }
    banner_->SetActive(true);
}

void DemoAdNetwork::HideBanner() {
    if (banner_) banner_->SetActive(false);
}

}  // namespace hexmire
