#include "desktop/DesktopApp.h"

#include <iostream>

namespace hexmire {

int RunDesktop(const GameOptions& options, const std::string& script) {
    (void)options;
    (void)script;
    std::cerr << "error: the window front end is not built yet; use --headless\n";
    return 2;
}

}  // namespace hexmire
