#include "headless/Commands.h"

#include "headless/BoardCommands.h"
#include "headless/ScriptRunner.h"

namespace hexmire {

void RegisterCommands(ScriptRunner& runner) { RegisterBoardCommands(runner); }

}  // namespace hexmire
