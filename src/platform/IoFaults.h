#pragma once
#include <optional>

#include "platform/AtomicFile.h"

namespace hexmire {

// Every system call of WriteFileAtomic asks here first, so that a test can fail any one of
// them, as a failing or full disk would, in the real writer. Unarmed (always, outside tests)
// a call costs one atomic read. Safe from any thread.
class IoFaults {
  public:
    // Counts the writer's calls from now on: call number `nth` (1 for the next one) fails with
    // errno `error`, the others go through.
    static void FailNth(int nth, int error);
    // No more faults; the count so far stays readable.
    static void Disarm();
    // The calls counted since FailNth.
    static int Counted();
    // The call that was failed, once one was.
    static std::optional<WriteCall> Failed();
    // Asked by the writer before each call: true, with errno set, when this one is to fail.
    static bool Fails(WriteCall call);
};

}  // namespace hexmire
