#pragma once
#include <functional>
#include <string>

#include "platform/System.h"

namespace hexmire {

// The desktop's system service: addresses open with the desktop's opener (xdg-open), started
// directly with an argument vector, never through a shell; quitting ends the window's loop.
class DesktopSystem : public ISystem {
  public:
    explicit DesktopSystem(std::function<void()> quit, std::string opener = "xdg-open");

    void OpenURL(const std::string& url) override;
    void Quit() override;
    bool NetworkReachable() const override;

    // Why an address is refused, or empty when it may be opened. An address starting with '-'
    // would be read as an option by the opener, and control characters have no place in one.
    static std::string Refusal(const std::string& url);
    // Started opener processes (for tests); each is waited for, so none is left behind.
    int Started() const { return started_; }

  private:
    std::function<void()> quit_;
    std::string opener_;
    int started_ = 0;
};

class IDataFolder;

// Tries a small write into the data folder (and removes it). A folder that cannot be written is
// reported once by the folder itself and the game goes on without saving; false then.
bool ProbeDataFolder(IDataFolder& folder);

// Whether the kernel's routing table holds a default route (the text of /proc/net/route).
bool HasDefaultRoute(const std::string& routeTable);

}  // namespace hexmire
