/*
 * Checks a state machine that finds the target of a trigger in the current state's transitions,
 * runs that state's exit actions, changes state and runs the target's enter actions. The fixture
 * wires three states and logs their actions as text, so most tests compare one ordered list. The
 * others cover what happens when triggers are missing or duplicated, actions throw, fire triggers
 * or edit their own list, and the machine is moved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/StateMachine.h"

using namespace hexmire;

namespace {

enum class S { A, B, C, D };
// The fixture gives Lose no transition, which makes it the undefined trigger in the tests below.
enum class Tr { Go, Back, Stay, Jump, Lose };

// Handed to the machine's constructor; its result becomes part of the error text, as in "No Lose
// trigger!". The "?" is reached only by a value outside the enumerators.
std::string Name(Tr t) {
    switch (t) {
        case Tr::Go:
            return "Go";
        case Tr::Back:
            return "Back";
        case Tr::Stay:
            return "Stay";
        case Tr::Jump:
            return "Jump";
        case Tr::Lose:
            return "Lose";
    }
    return "?";
}

using Machine = StateMachine<S, Tr>;

// Records every action as "<tag>" into a shared log.
struct Actions {
    std::vector<std::string> log;
    void Add(Notification<>& list, const std::string& tag) {
        // The object's address and the tag together identify the entry for a later Remove. The
        // action captures this, so the Actions object must stay alive and in place while the list
        // can run.
        list.Add(this, tag, [this, tag] { log.push_back(tag); });
    }
};

struct StateMachineTest : ::testing::Test {
    Machine m{S::A, Name};
    Actions acts;

    void SetUp() override {
        // The graph is A -Go-> B, A -Stay-> A, B -Back-> A, B -Jump-> C and C -Back-> B. D is left
        // unconfigured so that a test can configure it afresh.
        m.Configure(S::A).AddTransition(Tr::Go, S::B).AddTransition(Tr::Stay, S::A);
        m.Configure(S::B).AddTransition(Tr::Back, S::A).AddTransition(Tr::Jump, S::C);
        m.Configure(S::C).AddTransition(Tr::Back, S::B);
        for (S s : {S::A, S::B, S::C}) {
            const std::string n = s == S::A ? "A" : s == S::B ? "B" : "C";
            acts.Add(m.Configure(s).onEnter, "enter " + n);
            acts.Add(m.Configure(s).onExit, "exit " + n);
        }
    }
};

}  // namespace

TEST_F(StateMachineTest, StartsInItsInitialStateWithoutEntering) {
    EXPECT_EQ(m.CurrentState(), S::A);
    // The actions were added after construction, so the empty log also shows that configuring a
    // state runs none of them.
    EXPECT_TRUE(acts.log.empty());
}

TEST_F(StateMachineTest, TransitionRunsExitThenEnter) {
    m.SetTrigger(Tr::Go);
    EXPECT_EQ(m.CurrentState(), S::B);
    EXPECT_EQ(acts.log, (std::vector<std::string>{"exit A", "enter B"}));
}

TEST_F(StateMachineTest, TransitionToTheSameStateRunsNothing) {
    m.SetTrigger(Tr::Stay);
    EXPECT_EQ(m.CurrentState(), S::A);
    // State A has both an enter and an exit action here, and a transition back to A runs neither.
    EXPECT_TRUE(acts.log.empty());
}

TEST_F(StateMachineTest, UndefinedTriggerThrowsWithItsNameAndChangesNothing) {
    try {
        m.SetTrigger(Tr::Lose);
        FAIL() << "expected an error";
    } catch (const UndefinedTriggerError& e) {
        EXPECT_STREQ(e.what(), "No Lose trigger!");
    }
    EXPECT_EQ(m.CurrentState(), S::A);
    // An empty log proves that the trigger is looked up before the exit list runs; otherwise "exit
    // A" would stand here.
    EXPECT_TRUE(acts.log.empty());
    // The error is a runtime_error: the engine's containment logs it like any other.
    EXPECT_THROW(m.SetTrigger(Tr::Back), std::runtime_error);
}

TEST_F(StateMachineTest, FirstOfDuplicateTriggersIsAlwaysTaken) {
    // Adds a second Go on A, now to C, behind the fixture's Go to B. Back returns to A after each
    // round so that the same choice is made again.
    m.Configure(S::A).AddTransition(Tr::Go, S::C);
    for (int round = 0; round < 3; ++round) {
        m.SetTrigger(Tr::Go);
        EXPECT_EQ(m.CurrentState(), S::B);
        m.SetTrigger(Tr::Back);
    }
    EXPECT_EQ(m.Configure(S::A).SetTrigger(Tr::Go), S::B);
}

TEST_F(StateMachineTest, ConfigureTwiceReturnsTheSameConfiguration) {
    auto& first = m.Configure(S::D);
    auto& second = m.Configure(S::D);
    EXPECT_EQ(&first, &second);
    first.AddTransition(Tr::Go, S::A);
    second.AddTransition(Tr::Back, S::B);
    // One transition was added through each reference, so a size of 2 proves that both name one
    // configuration.
    ASSERT_EQ(first.transitions.size(), 2u);
    EXPECT_EQ(first.transitions[1].trigger, Tr::Back);
    EXPECT_EQ(first.transitions[1].state, S::B);
    // Configuring more states leaves earlier references valid.
    auto* addressOfA = &m.Configure(S::A);
    // The values 10 to 59 have no enumerator but are valid, because a scoped enum has int as its
    // underlying type. Fifty new entries would expose storage that moves its elements as it grows.
    for (int k = 0; k < 50; ++k) m.Configure(static_cast<S>(10 + k));
    EXPECT_EQ(addressOfA, &m.Configure(S::A));
}

TEST_F(StateMachineTest, ActionsRunInOrderAddedAndTwiceWhenAddedTwice) {
    auto& enterB = m.Configure(S::B).onEnter;
    acts.Add(enterB, "second");
    acts.Add(enterB, "second");
    m.SetTrigger(Tr::Go);
    EXPECT_EQ(acts.log, (std::vector<std::string>{"exit A", "enter B", "second", "second"}));
}

TEST_F(StateMachineTest, RemovingAnActionDeletesOnlyTheLastMatch) {
    auto& enterB = m.Configure(S::B).onEnter;
    int calls = 0;
    enterB.Add(&calls, "count", [&calls] { ++calls; });
    enterB.Add(&calls, "count", [&calls] { calls += 100; });
    // Both entries share owner and tag. Removing the later one leaves the plain increment, so
    // calls ends at 1; removing the earlier one would give 100, and removing neither 101.
    enterB.Remove(&calls, "count");
    enterB.Remove(&acts, "no such action");  // nothing to remove: nothing happens
    m.SetTrigger(Tr::Go);
    EXPECT_EQ(calls, 1);
}

TEST_F(StateMachineTest, ReentrantTriggerRunsNestedTransitionInsideTheOuterList) {
    // The first enter action of B moves on to C, as entering play moves on into the game.
    Machine r{S::A, Name};
    Actions log;
    r.Configure(S::A).AddTransition(Tr::Go, S::B);
    r.Configure(S::B).AddTransition(Tr::Jump, S::C);
    r.Configure(S::C);
    log.Add(r.Configure(S::A).onExit, "exit A");
    // Fires while B's enter list is still running. The nested transition runs "exit B" and "enter
    // C" to the end, then the outer list resumes with "later", which already sees C.
    r.Configure(S::B).onEnter.Add(&r, "jump", [&r] { r.SetTrigger(Tr::Jump); });
    r.Configure(S::B).onEnter.Add(&log, "later", [&] {
        log.log.push_back(std::string("enter B later, now in ") + (r.CurrentState() == S::C ? "C" : "?"));
    });
    log.Add(r.Configure(S::B).onExit, "exit B");
    log.Add(r.Configure(S::C).onEnter, "enter C");

    r.SetTrigger(Tr::Go);
    EXPECT_EQ(r.CurrentState(), S::C);
    EXPECT_EQ(log.log, (std::vector<std::string>{"exit A", "exit B", "enter C", "enter B later, now in C"}));
}

TEST_F(StateMachineTest, ActionListRunsAsItStoodWhenTheRunBegan) {
    auto& enterB = m.Configure(S::B).onEnter;
    int added = 0;
    // The first run works through "enter B", "adds" and "removes" and leaves "adds", "removes" and
    // "added" behind. The second entry into B therefore logs no "enter B" and raises added to 1.
    enterB.Add(&acts, "adds", [&] { enterB.Add(&added, "added", [&added] { ++added; }); });
    enterB.Add(&acts, "removes", [&] { enterB.Remove(&acts, "enter B"); });
    m.SetTrigger(Tr::Go);
    // "enter B" was removed during the run but still ran this time; the new action waits.
    EXPECT_EQ(acts.log, (std::vector<std::string>{"exit A", "enter B"}));
    EXPECT_EQ(added, 0);
    acts.log.clear();
    m.SetTrigger(Tr::Back);
    m.SetTrigger(Tr::Go);
    EXPECT_EQ(acts.log, (std::vector<std::string>{"exit B", "enter A", "exit A"}));
    EXPECT_EQ(added, 1);
}

TEST_F(StateMachineTest, ThrowingActionEndsTheTransitionPartWay) {
    // Stands between the fixture's "enter B", which has run by then, and "after boom", which never
    // does. The exception reaches the caller of SetTrigger and the state is not rolled back.
    m.Configure(S::B).onEnter.Add(&acts, "boom", [] { throw std::runtime_error("boom"); });
    acts.Add(m.Configure(S::B).onEnter, "after boom");
    EXPECT_THROW(m.SetTrigger(Tr::Go), std::runtime_error);
    // The state changed before the enter list ran; the rest of the list did not run.
    EXPECT_EQ(m.CurrentState(), S::B);
    EXPECT_EQ(acts.log, (std::vector<std::string>{"exit A", "enter B"}));
}

TEST(StateMachine, UnconfiguredTargetChangesStateButRunsNoEnterAction) {
    Machine m{S::A, Name};
    Actions acts;
    m.Configure(S::A).AddTransition(Tr::Go, S::D);
    acts.Add(m.Configure(S::A).onExit, "exit A");
    // D is a transition target but was never configured. The exit list runs and the state changes
    // before the missing configuration is noticed, so the machine is left in D.
    EXPECT_THROW(m.SetTrigger(Tr::Go), UnconfiguredStateError);
    EXPECT_EQ(m.CurrentState(), S::D);
    EXPECT_EQ(acts.log, (std::vector<std::string>{"exit A"}));
    // And from an unconfigured state nothing can be fired.
    EXPECT_THROW(m.SetTrigger(Tr::Go), std::out_of_range);
    EXPECT_EQ(m.CurrentState(), S::D);
}

TEST(StateMachine, StateWithoutTransitionsCanBeEnteredButNotLeft) {
    Machine m{S::A, Name};
    m.Configure(S::A).AddTransition(Tr::Go, S::B);
    // Configuring B without transitions is enough to enter it. A trigger fired there is then
    // reported as undefined, not as out_of_range like one fired from an unconfigured state.
    m.Configure(S::B);
    m.SetTrigger(Tr::Go);
    EXPECT_THROW(m.SetTrigger(Tr::Go), UndefinedTriggerError);
    EXPECT_EQ(m.CurrentState(), S::B);
}

namespace named {
enum class Trigger { PlayButtonPressed, GoHome };
// Lives in the enum's namespace, where argument-dependent lookup can find it; the machine below is
// given no naming function.
std::string ToString(Trigger t) {
    return t == Trigger::GoHome ? "GoHome" : "PlayButtonPressed";
}
}  // namespace named

TEST(StateMachine, TriggerNamesComeFromToStringBesideTheEnum) {
    StateMachine<int, named::Trigger> m{0};
    m.Configure(0).AddTransition(named::Trigger::PlayButtonPressed, 1);
    try {
        m.SetTrigger(named::Trigger::GoHome);
        FAIL() << "expected an error";
    } catch (const UndefinedTriggerError& e) {
        EXPECT_STREQ(e.what(), "No GoHome trigger!");
    }
}

TEST(StateMachine, MovedMachineKeepsItsActions) {
    Machine a{S::A, Name};
    int entered = 0;
    a.Configure(S::A).AddTransition(Tr::Go, S::B);
    a.Configure(S::B).onEnter.Add(&entered, "count", [&entered] { ++entered; });
    // The action captures the counter and not the machine, so it stays valid after the move. Only
    // b is used from here on.
    Machine b = std::move(a);
    b.SetTrigger(Tr::Go);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(b.CurrentState(), S::B);
    EXPECT_THROW(b.SetTrigger(Tr::Lose), UndefinedTriggerError);
}
