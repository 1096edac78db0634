#include "headless/Commands.h"

#include "headless/BoardCommands.h"
#include "headless/FlowCommands.h"
#include "headless/ScreenCommands.h"
#include "headless/ScriptRunner.h"

namespace hexmire {

void RegisterCommands(ScriptRunner& runner) {
    RegisterBoardCommands(runner);
    RegisterFlowCommands(runner);
    RegisterScreenCommands(runner);
}

}  // namespace hexmire
