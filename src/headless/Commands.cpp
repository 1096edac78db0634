#include "headless/Commands.h"

#include <iostream>

#include "headless/ScriptRunner.h"

namespace hexmire {

void RegisterCommands(ScriptRunner& runner) {
    (void)runner;  // the board and flow modules add theirs here
}

int RunBot(const GameOptions& options, long games, const std::string& shape) {
    (void)options;
    (void)games;
    (void)shape;
    std::cerr << "error: the bot needs the board, which this build does not have yet\n";
    return 2;
}

}  // namespace hexmire
