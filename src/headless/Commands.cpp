/*
 * Hands one runner to the board, flow, screen and service modules in turn, so a single call sets
 * up the script vocabulary.
 */
#include "headless/Commands.h"

#include "headless/BoardCommands.h"
#include "headless/FlowCommands.h"
#include "headless/ScreenCommands.h"
#include "headless/ScriptRunner.h"
#include "headless/ServiceCommands.h"

namespace hexmire {

void RegisterCommands(ScriptRunner& runner) {
    RegisterBoardCommands(runner);
    RegisterFlowCommands(runner);
    RegisterScreenCommands(runner);
    RegisterServiceCommands(runner);
}

}  // namespace hexmire
