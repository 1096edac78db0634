/*
 * Opens addresses in another program, checks that the data folder takes writes, and tells from the
 * routing table whether a network can be reached. An address passes Refusal first, then goes to
 * the opener as one argument, or to a new tab in the browser. Each successful start raises the
 * counter, and on the desktop it leaves a detached thread to collect the child process.
 */
#include "desktop/DesktopSystem.h"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// A new tab that cannot reach back into the game's page.
EM_JS(void, hexmire_open_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
EM_JS(int, hexmire_online, (), { return navigator.onLine ? 1 : 0; });
#endif

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "platform/DataFolder.h"

extern char** environ;

namespace hexmire {

DesktopSystem::DesktopSystem(std::function<void()> quit, std::string opener)
    : quit_(std::move(quit)), opener_(std::move(opener)) {}

std::string DesktopSystem::Refusal(const std::string& url) {
    if (url.empty()) return "the address is empty";
    if (url[0] == '-') return "an address may not start with '-'";
    // Read as unsigned, the bytes of UTF-8 text from 0x80 up do not turn negative and pass for
    // control characters.
    for (unsigned char ch : url)
        if (ch < 0x20 || ch == 0x7f) return "the address holds a control character";
    return {};
}

void DesktopSystem::OpenURL(const std::string& url) {
    if (const std::string why = Refusal(url); !why.empty()) {
        Log::Warning("not opening an address: " + why);
        return;
    }
#ifdef __EMSCRIPTEN__
    hexmire_open_tab(url.c_str());
    ++started_;
    Log::Info("opening " + url);
    return;
#endif
    // The argument list has to end with a null pointer. The casts only satisfy the parameter type,
    // as the strings are not changed.
    std::vector<char*> argv{const_cast<char*>(opener_.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value and not through errno, so the message is built from
    // rc.
    const int rc = posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        Log::Warning("cannot open " + url + ": cannot start " + opener_ + " (" + std::strerror(rc) + ")");
        return;
    }
    ++started_;
    Log::Info("opening " + url);
    // The opener returns quickly; a waiting thread collects it so no finished process lingers.
    std::thread([pid] {
        // A signal can interrupt the wait, which then starts again. The thread holds only the
        // process id, so it may outlive this object.
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

void DesktopSystem::Quit() {
    if (quit_) quit_();
}

bool ProbeDataFolder(IDataFolder& folder) {
    const std::string probe = ".hexmire-write-test";
    if (!folder.WriteText(probe, "")) return false;
    folder.Delete(probe);
    return folder.Writable();
}

// A line "eth0 00000000 0102A8C0 0003" is read as flags 3, whose lowest bit is set, and gives
// true; the same line for "lo" does not count. Lines that do not parse are skipped.
bool HasDefaultRoute(const std::string& routeTable) {
    std::istringstream in(routeTable);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::string iface, dest, gateway;
        unsigned flags = 0;
        if (!(f >> iface >> dest >> gateway >> std::hex >> flags)) continue;
        if (dest == "00000000" && (flags & 1u) && iface != "lo") return true;
    }
    return false;
}

bool DesktopSystem::NetworkReachable() const {
#ifdef __EMSCRIPTEN__
    return hexmire_online() != 0;
#endif
    std::ifstream f("/proc/net/route");
    if (!f) return false;
    std::stringstream ss;
    ss << f.rdbuf();
    return HasDefaultRoute(ss.str());
}

}  // namespace hexmire
