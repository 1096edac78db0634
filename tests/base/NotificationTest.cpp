/*
 * Pins down how a Notification keeps and calls its entries: call order, duplicates, removal, and
 * changes made while a raise is running. Handlers append to a log or add to a counter, and the
 * tests compare the result after each raise. Entries are either a listener with a member function
 * or a target with a name and a callable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Notification.h"

using namespace hexmire;

namespace {

// Listeners of one test share its log, so the order of calls across listeners shows. The log is
// held by pointer and must outlive them.
struct Listener {
    std::string name;
    std::vector<std::string>* log;
    void A() { log->push_back(name + ".A"); }
    void B() { log->push_back(name + ".B"); }
    void Value(int v) { log->push_back(name + ".Value " + std::to_string(v)); }
};

}  // namespace

TEST(Notification, RaisingCallsInOrderAndAnEmptyListDoesNothing) {
    std::vector<std::string> log;
    Listener x{"x", &log}, y{"y", &log};
    Notification<int> n;
    n.Raise(1);
    EXPECT_TRUE(log.empty());
    n.Add(&x, &Listener::Value);
    n.Add(&y, &Listener::Value);
    n.Add(&x, &Listener::Value);  // twice: called twice
    n.Raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"x.Value 7", "y.Value 7", "x.Value 7"}));
}

TEST(Notification, RemoveDeletesTheLastMatchingEntryOnly) {
    std::vector<std::string> log;
    Listener x{"x", &log}, y{"y", &log};
    Notification<> n;
    n.Add(&x, &Listener::A);
    n.Add(&y, &Listener::A);
    n.Add(&x, &Listener::B);
    n.Add(&x, &Listener::A);
    n.Remove(&x, &Listener::A);  // the last x.A goes, the first stays
    n.Remove(&y, &Listener::B);  // no such entry: nothing happens
    n.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"x.A", "y.A", "x.B"}));

    log.clear();
    n.Remove(&x, &Listener::A);
    n.Remove(&x, &Listener::A);  // already gone
    n.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"y.A", "x.B"}));

    // Named operations match by target and name alike.
    Notification<> named;
    // Each handler adds a different power of ten, so the sum tells which ones ran.
    int calls = 0;
    named.Add(&x, "op", [&] { calls += 1; });
    named.Add(&y, "op", [&] { calls += 10; });
    named.Add(&x, "op", [&] { calls += 100; });
    named.Remove(&x, "op");
    named.Raise();
    // Removing x's "op" takes the later of its two entries, the one adding 100; 1 + 10 remain.
    EXPECT_EQ(calls, 11);
}

TEST(Notification, RemovalDuringARaiseTakesEffectFromTheNextRaise) {
    std::vector<std::string> log;
    Listener y{"y", &log};
    Notification<> n;
    n.Add(&log, "remover", [&] {
        log.push_back("remover");
        n.Remove(&y, &Listener::A);
        n.Remove(&log, "remover");
    });
    n.Add(&y, &Listener::A);
    n.Raise();
    // y.A was removed before its turn came, yet this raise still calls it.
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "y.A"}));
    log.clear();
    n.Raise();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(n.Empty());
}

TEST(Notification, AddingDuringARaiseTakesEffectFromTheNextRaise) {
    std::vector<std::string> log;
    Listener y{"y", &log};
    Notification<> n;
    n.Add(&log, "adder", [&] {
        log.push_back("adder");
        n.Add(&y, &Listener::B);
    });
    n.Raise();
    EXPECT_EQ(log, std::vector<std::string>{"adder"});
    log.clear();
    n.Raise();
    // The second raise adds y.B once more, but that entry has to wait for a third raise, so y.B
    // shows up once.
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "y.B"}));
}

TEST(Notification, ARaiseInsideARaiseSeesTheListAsItStandsThen) {
    std::vector<std::string> log;
    Notification<int> n;
    n.Add(&log, "outer", [&](int depth) {
        log.push_back("first " + std::to_string(depth));
        // Only depth 0 raises again; without the check the handler would call itself without end.
        if (depth == 0) n.Raise(1);
    });
    n.Add(&log, "second", [&](int depth) { log.push_back("second " + std::to_string(depth)); });
    n.Raise(0);
    // The inner raise runs both entries to the end before the outer one goes on to its second
    // entry, hence "second 1" before "second 0".
    EXPECT_EQ(log, (std::vector<std::string>{"first 0", "first 1", "second 1", "second 0"}));
}

TEST(Notification, CopiesStartEmptyMovesKeepTheEntries) {
    int calls = 0;
    Notification<> original;
    original.Add(&calls, "count", [&] { ++calls; });

    Notification<> copy(original);
    EXPECT_TRUE(copy.Empty());
    Notification<> assigned;
    assigned.Add(&calls, "other", [&] { calls += 100; });
    // Assignment drops the target's own entry as well as taking none from the source; otherwise
    // the raises below would add 100 or 1.
    assigned = original;
    EXPECT_TRUE(assigned.Empty());
    copy.Raise();
    assigned.Raise();
    EXPECT_EQ(calls, 0);

    // The copies above left the original's entry in place, so there is still one to move.
    Notification<> moved(std::move(original));
    moved.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(Notification, RemoveAllDropsEveryEntryOfATarget) {
    std::vector<std::string> log;
    Listener x{"x", &log}, y{"y", &log};
    Notification<> n;
    n.Add(&x, &Listener::A);
    n.Add(&y, &Listener::A);
    n.Add(&x, &Listener::B);
    EXPECT_TRUE(n.Contains(&x, &Listener::B));
    n.RemoveAll(&x);
    EXPECT_FALSE(n.Contains(&x, &Listener::B));
    n.Raise();
    EXPECT_EQ(log, std::vector<std::string>{"y.A"});
}

TEST(Notification, AThrowingHandlerEndsTheRaise) {
    std::vector<std::string> log;
    Notification<> n;
    n.Add(&log, "throws", [] { throw std::runtime_error("handler failed"); });
    n.Add(&log, "after", [&] { log.push_back("after"); });
    EXPECT_THROW(n.Raise(), std::runtime_error);
    // The exception reaches the caller of Raise, and the entry after the throwing one is not
    // called.
    EXPECT_TRUE(log.empty());
}
