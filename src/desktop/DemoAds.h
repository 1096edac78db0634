#pragma once
#include <memory>
#include <string>

#include "platform/Ads.h"

namespace hexmire {

class MainThreadQueue;
class ViewObject;

// The second ad network as a built-in demonstration (--demo-ads): no network traffic, every
// placement loads at once, a full-screen ad is a card of the game's own that says it is a demo
// advertisement, shown for 5 s with a skip button (`AdSkip`) from 2 s on, and the banner is a
// strip at the bottom of the screen. The card counts real time, as game time stands still
// while it shows.
class DemoAdNetwork : public IAdNetwork {
  public:
    static constexpr double kShowSeconds = 5;
    static constexpr double kSkipAfter = 2;

    explicit DemoAdNetwork(MainThreadQueue& queue);
    ~DemoAdNetwork() override;
    DemoAdNetwork(const DemoAdNetwork&) = delete;
    DemoAdNetwork& operator=(const DemoAdNetwork&) = delete;

    std::string Name() const override { return "Demo ad network"; }
    void Initialize(const std::string& gameId, bool testMode, IAdNetworkListener* listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(const std::string& placement, IAdNetworkListener* listener) override;
    void Show(const std::string& placement, IAdNetworkListener* listener) override;
    void SetBannerPosition(BannerPosition position) override { (void)position; }
    void LoadBanner(const std::string& placement, std::function<void()> onLoaded,
                    std::function<void(const std::string& message)> onError) override;
    void ShowBanner(const std::string& placement) override;
    void HideBanner() override;

    // The card on screen, or null.
    ViewObject* Card() const { return card_; }
    ViewObject* Banner() const { return banner_; }
    // Ends the show on screen (the skip button and the card's own timer call this).
    void Finish(ShowCompletionState state);

  private:
    void Later(IAdNetworkListener* listener, std::function<void(IAdNetworkListener*)> call);

    MainThreadQueue& queue_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool initialized_ = false;
    ViewObject* card_ = nullptr;
    ViewObject* banner_ = nullptr;
    std::string showing_;
    IAdNetworkListener* listener_ = nullptr;
};

}  // namespace hexmire
