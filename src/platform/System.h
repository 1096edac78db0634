#pragma once
#include <string>
#include <vector>

namespace hexmire {

// Opening addresses, quitting, and whether the network can be reached.
class ISystem {
  public:
    virtual ~ISystem() = default;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual bool NetworkReachable() const = 0;
    // The platform has a store page to rate the game on (a phone); a desktop has none.
    virtual bool HasStorePage() const { return false; }
};

// Headless: remembers what it was asked, opens nothing.
class HeadlessSystem : public ISystem {
  public:
    void OpenURL(const std::string& url) override;
    void Quit() override { quitRequested = true; }
    bool NetworkReachable() const override { return networkReachable; }
    bool HasStorePage() const override { return storePage; }

    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    bool networkReachable = false;
    bool storePage = false;
};

}  // namespace hexmire
