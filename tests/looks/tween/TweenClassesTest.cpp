/*
 * Plays the concrete tweens on objects of a real engine and checks what those objects show at the
 * first pass, on the way and at the end. A test builds its objects, adds a tween, sets its ends
 * and curve, calls a play method and then steps game time with the fixture's Seconds(). A play
 * shows its first value before a frame has run, so many checks follow the call directly. The
 * default duration is one second, hence the waits of 1.1 seconds. Later tests cover deactivation,
 * cloning and callbacks that change the tween calling them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "looks/tween/Tweens.h"

using namespace hexmire;
using namespace hexmire::testing;
using OnDisableAction = UITweenBase::OnDisableAction;

namespace {

// The tolerance is absolute and applies to x, y and z separately, so one component that is off is
// reported by itself.
void ExpectVec(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// The two ends differ in alpha as well as in red and blue, so a tween that left alpha alone would
// fail against kBlue.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 0.5f};

}  // namespace

// With true as second argument a play call puts the tween at the starting end of that direction
// and does not run: PlayReverse(true) shows `to`, PlayForward(true) shows `from`, and the finish
// listener stays silent.
TEST_F(TweenTest, ColourReachesSpritesImagesAndTextsOfActiveDescendants) {
    ViewObject* root = engine.CreateObject("panel");
    root->Picture();  // interface image
    ViewObject* sprite = root->CreateChild("sprite");
    sprite->Picture().worldSprite = true;
    ViewObject* label = root->CreateChild("label");
    label->Text();
    ViewObject* grandchild = label->CreateChild("icon");
    grandchild->Picture();
    ViewObject* hidden = root->CreateChild("hidden");
    hidden->Picture();
    // Switched off before the tween first plays, so its picture is expected to keep the default
    // colour.
    hidden->SetActive(false);

    auto* t = root->AddComponent<UITweenColor>();
    t->from = kRed;
    t->to = kBlue;
    int finished = 0;
    t->OnFinished.Add(&finished, "count", [&] { ++finished; });

    t->PlayReverse(true);
    for (ViewObject* o : {root, sprite, grandchild}) ExpectColor(o->picture->color, kBlue);
    ExpectColor(label->text->color, kBlue);
    EXPECT_EQ(hidden->picture->color, Color{}) << "inactive children are not gathered";

    t->PlayForward(true);
    for (ViewObject* o : {root, sprite, grandchild}) ExpectColor(o->picture->color, kRed);
    ExpectColor(label->text->color, kRed);
    // Longer than the one-second duration: a play that had really started would have reported its
    // end by now.
    Seconds(1.5);
    EXPECT_EQ(finished, 0);

    t->PlayForward(false);
    Seconds(0.5);
    // Halfway through, red is on its way from 1 to 0. The bounds are wide because the exact value
    // depends on the default curve and on frame rounding.
    const Color mid = root->picture->color;
    EXPECT_GT(mid.r, 0.1f);
    EXPECT_LT(mid.r, 0.9f);
    // Exact equality is right here, since picture and text are given the same colour in the same
    // pass.
    EXPECT_EQ(label->text->color, mid);
    Seconds(0.6);
    ExpectColor(root->picture->color, kBlue);
    EXPECT_EQ(finished, 1);
}

// The curve's value is the share of the way from `from` to `to`. Five of the tweens hold it within
// 0 and 1, while the rect position lets an overshooting curve carry the object past its ends.
TEST_F(TweenTest, OnlyTheRectPositionFollowsACurveBeyondItsEnds) {
    // Each case plays with a curve held at `v` and reports how far along from -> to it got.
    struct Case {
        const char* name;
        // Returns the share reached, so that tweens of different properties can be compared with
        // the same numbers.
        std::function<float(Engine&, float)> progress;
    };
    const std::vector<Case> cases = {
        {"rect",
         [](Engine& e, float v) {
             auto* t = e.CreateObject("o")->AddComponent<UITweenRectPosition>();
             t->local = false;
             t->to = {100, 50, 0};
             t->curve = Constant(v);
             t->PlayForward(false);
             // `to` is (100, 50), so y has to stay half of x even past the end: at 1.1 the object
             // stands at (110, 55).
             EXPECT_NEAR(t->Object()->AnchoredPosition().y, t->Object()->AnchoredPosition().x / 2, 1e-3f);
             return t->Object()->AnchoredPosition().x / 100;
         }},
        {"position",
         [](Engine& e, float v) {
             auto* t = e.CreateObject("o")->AddComponent<UITweenPosition>();
             t->local = false;
             t->to = {100, 0, 0};
             t->curve = Constant(v);
             t->PlayForward(false);
             return t->Object()->WorldPosition().x / 100;
         }},
        {"scale",
         [](Engine& e, float v) {
             auto* t = e.CreateObject("o")->AddComponent<UITweenScale>();
             // The default `to` is a scale of 1, so with `from` at zero the x scale is itself the
             // share reached.
             t->from = {0, 0, 0};
             t->curve = Constant(v);
             t->PlayForward(false);
             return t->Object()->localScale.x;
         }},
        {"rotation",
         [](Engine& e, float v) {
             auto* t = e.CreateObject("o")->AddComponent<UITweenRotation>();
             t->to = {0, 0, 90};
             t->curve = Constant(v);
             t->PlayForward(false);
             return t->Object()->WorldEuler().z / 90;
         }},
        {"colour",
         [](Engine& e, float v) {
             ViewObject* o = e.CreateObject("o");
             // The picture is created first, as the tween colours what it finds and would
             // otherwise have nothing to show the result on.
             o->Picture();
             auto* t = o->AddComponent<UITweenColor>();
             t->from = {0, 0, 0, 0};
             t->to = {1, 1, 1, 1};
             t->curve = Constant(v);
             t->PlayForward(false);
             return o->picture->color.r;
         }},
        {"group alpha",
         [](Engine& e, float v) {
             ViewObject* o = e.CreateObject("o");
             // The group has to exist before the tween is added: without one the tween is disabled
             // as soon as AddComponent returns.
             o->Group();
             auto* t = o->AddComponent<UITweenGroupAlpha>();
             t->curve = Constant(v);
             t->PlayForward(false);
             return o->group->alpha;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses, not text.
        const bool unclamped = std::string(c.name) == "rect";
        // Overshoot of a tenth: the rect ends at 110 of 100, the others stop at 1. The next check
        // does the same below zero, and 0.25 shows that values inside the range pass unchanged.
        EXPECT_NEAR(c.progress(engine, 1.1f), unclamped ? 1.1f : 1.f, 1e-5f);
        EXPECT_NEAR(c.progress(engine, -0.2f), unclamped ? -0.2f : 0.f, 1e-5f);
        EXPECT_NEAR(c.progress(engine, 0.25f), 0.25f, 1e-5f);
    }
}

// In local mode, the default, `to` is an offset from where the object stands when the play starts.
// With `local` off, `from` and `to` are world coordinates.
TEST_F(TweenTest, LocalPositionsMoveFromWhereTheObjectStandsAtEachPlay) {
    ViewObject* parent = engine.CreateObject("parent");
    parent->localPosition = {100, 0, 0};
    auto* t = Make<UITweenPosition>("coin", parent);
    t->Object()->localPosition = {5, 5, 0};  // world (105, 5)
    t->to = {10, 0, 0};
    t->PlayForward(false);
    Seconds(1.1);
    ExpectVec(t->Object()->WorldPosition(), {115, 5, 0});
    // The second play starts from where the first one ended, so the offset of 10 adds up: 105,
    // then 115, then 125.
    t->PlayForward(false);
    Seconds(1.1);
    ExpectVec(t->Object()->WorldPosition(), {125, 5, 0});

    // Absolute: world coordinates whatever the parent.
    t->local = false;
    t->from = {1, 2, 3};
    // A reverse play ends at `from`. World x of 1 under a parent at 100 gives the local x of -99.
    t->PlayReverse(false);
    Seconds(1.1);
    ExpectVec(t->Object()->WorldPosition(), {1, 2, 3});
    ExpectVec(t->Object()->localPosition, {-99, 2, 3});

    auto* r = Make<UITweenRectPosition>("slide");
    r->Object()->Rect();
    r->Object()->SetAnchoredPosition({3, 4});
    // The offset is added to the anchored position, (3 + 10, 4 + 20). The 99 is there to show up
    // in localPosition.z if z were ever applied.
    r->to = {10, 20, 99};
    r->PlayForward(false);
    Seconds(1.1);
    EXPECT_EQ(r->Object()->AnchoredPosition(), (Vec2{13, 24}));
    EXPECT_EQ(r->Object()->localPosition.z, 0.f) << "z is not used";
}

// Rotation ends are world angles. Under a parent turned by 30 degrees, a world angle of 200 leaves
// a local one of 170.
TEST_F(TweenTest, RotationAndScaleReachTheirEnds) {
    ViewObject* parent = engine.CreateObject("parent");
    parent->localEuler = {0, 0, 30};
    auto* rot = Make<UITweenRotation>("r", parent);
    rot->from = {0, 0, 10};
    rot->to = {0, 0, 200};
    rot->PlayForward(false);
    EXPECT_NEAR(rot->Object()->WorldEuler().z, 10, 1e-4f);
    Seconds(1.1);
    EXPECT_NEAR(rot->Object()->WorldEuler().z, 200, 1e-4f);
    EXPECT_NEAR(rot->Object()->localEuler.z, 170, 1e-4f);

    auto* s = Make<UITweenScale>("s");
    s->from = {0, 0, 0};
    s->PlayForward(false);
    // Checked before a frame has run: the play call itself must put the object at its start, or it
    // would flash at full size.
    ExpectVec(s->Object()->localScale, {0, 0, 0});
    Seconds(0.5);
    EXPECT_GT(s->Object()->localScale.x, 0.3f);
    Seconds(0.6);
    ExpectVec(s->Object()->localScale, {1, 1, 1});
    // Played back it shrinks the object away.
    s->PlayReverse(false);
    Seconds(1.1);
    ExpectVec(s->Object()->localScale, {0, 0, 0});
}

// With four pictures the results match floor(value * 3) held within 0 and 3. The last picture
// therefore has no band of its own and appears only once the value reaches 1.
TEST_F(TweenTest, SpriteIndexBands) {
    ViewObject* o = engine.CreateObject("flipbook");
    o->Picture();
    auto* t = o->AddComponent<UITweenSprite>();
    t->sprites = {"p0", "", "p2", "p3"};  // picture 1 is "no picture"
    struct Case {
        float value;
        const char* image;
    };
    // The bounds are tested with the bound itself and the nearest float below it, so a band that
    // closed on the wrong side would be caught.
    const float third = 1.f / 3, twoThirds = 2.f / 3;
    for (const Case& c :
         {Case{0, "p0"}, Case{std::nextafter(third, 0.f), "p0"}, Case{third, ""}, Case{0.5f, ""},
          Case{std::nextafter(twoThirds, 0.f), ""}, Case{twoThirds, "p2"},
          Case{std::nextafter(1.f, 0.f), "p2"}, Case{1, "p3"}, Case{1.5f, "p3"}, Case{-0.5f, "p0"}}) {
        SCOPED_TRACE(c.value);
        t->curve = Constant(c.value);
        // The direction is not consulted.
        for (bool forward : {true, false}) {
            // No frames are needed, since the constant curve gives its value at the first pass.
            // Each call also replaces a play that is still running.
            t->Play(forward, false);
            EXPECT_EQ(o->picture->image, c.image);
            // An empty name hides the picture, and the next real name has to bring it back.
            EXPECT_EQ(o->picture->shown, std::string(c.image) != "");
        }
    }
}

TEST_F(TweenTest, SpriteWithoutTargetOrPicturesDoesNothing) {
    ViewObject* bare = engine.CreateObject("bare");
    auto* t = bare->AddComponent<UITweenSprite>();
    t->sprites = {"a", "b"};
    t->PlayForward(false);
    Seconds(1.1);
    // The tween must not create a picture on an object that has none.
    EXPECT_FALSE(bare->picture.has_value());

    ViewObject* image = engine.CreateObject("image");
    image->Picture().image = "keep";
    // It has a target but an empty picture list, so there is no index to show and the old image
    // stays.
    auto* empty = image->AddComponent<UITweenSprite>();
    empty->PlayForward(false);
    Seconds(1.1);
    EXPECT_EQ(image->picture->image, "keep");

    // An explicit target elsewhere.
    t->target = image;
    t->PlayForward(false);
    // With two pictures "b" appears only at value 1, so the play has to run to its end.
    Seconds(1.1);
    EXPECT_EQ(image->picture->image, "b");
}

TEST_F(TweenTest, GroupAlphaShowsAndHides) {
    ViewObject* panel = engine.CreateObject("panel");
    panel->Group();
    auto* t = panel->AddComponent<UITweenGroupAlpha>();
    // Starts switched off to prove that a show turns the object on by itself.
    panel->SetActive(false);

    // Show: the object comes on, input waits for the end of the fade.
    t->PlayForward(false);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(panel->group->alpha, 0.f);
    EXPECT_FALSE(t->interactable());
    Seconds(0.5);
    EXPECT_GT(panel->group->alpha, 0.2f);
    EXPECT_FALSE(panel->group->interactable);
    Seconds(0.6);
    EXPECT_EQ(panel->group->alpha, 1.f);
    EXPECT_TRUE(panel->group->interactable);

    // Hide: switched off at the end when disableOnHide.
    t->PlayReverse(false);
    // Input is cut as soon as the hide starts, not when the fade is done.
    EXPECT_FALSE(panel->group->interactable);
    Seconds(1.1);
    EXPECT_EQ(panel->group->alpha, 0.f);
    EXPECT_FALSE(panel->ActiveSelf());

    // The earlier hide ran with the default, true. Now the object stays on at alpha 0, but still
    // takes no input.
    t->disableOnHide = false;
    t->PlayForward(false);
    Seconds(1.1);
    t->PlayReverse(false);
    Seconds(1.1);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(panel->group->interactable);
}

TEST_F(TweenTest, GroupAlphaShowAfterAnInterruptedHideStaysShown) {
    ViewObject* panel = engine.CreateObject("panel");
    panel->Group();
    auto* t = panel->AddComponent<UITweenGroupAlpha>();
    // Nothing is removed from the list at the end of a play, so the count below shows what the two
    // plays left there. The test adds no listener, so the single one is the tween's own end
    // action, and the show must replace the hide's action, not add to it.
    t->autoClearCallbacks = false;
    t->PlayReverse(false);  // hide, interrupted
    Seconds(0.3);
    t->PlayForward(false);
    Seconds(1.1);
    EXPECT_TRUE(panel->ActiveSelf()) << "the hide's end action must not run at the end of the show";
    EXPECT_TRUE(panel->group->interactable);
    EXPECT_EQ(t->OnFinished.Count(), 1u);
}

// A show switches its object on, so the reset made during deactivation must set the alpha without
// doing the same.
TEST_F(TweenTest, GroupAlphaResetOnDeactivationLeavesTheObjectOff) {
    ViewObject* panel = engine.CreateObject("panel");
    panel->Group();
    auto* t = panel->AddComponent<UITweenGroupAlpha>();
    t->onDisableAction = OnDisableAction::RESET_TO_END;
    t->from = 0.2f;
    t->to = 0.9f;
    t->PlayForward(false);
    Seconds(0.5);
    panel->SetActive(false);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FLOAT_EQ(panel->group->alpha, 0.9f);
    // The cut play had half a second left. Waiting longer shows that nothing of it survives to
    // switch the object on again.
    Seconds(1.5);
    EXPECT_FALSE(panel->ActiveSelf());
}

// The tween is disabled yet may still be played: its timing and listeners work, while alpha and
// input calls have no effect.
TEST_F(TweenTest, GroupAlphaWithoutAGroupSwitchesItselfOff) {
    ViewObject* o = engine.CreateObject("no group");
    auto* t = o->AddComponent<UITweenGroupAlpha>();
    EXPECT_FALSE(t->Enabled());
    int finished = 0;
    t->OnFinished.Add(&finished, "count", [&] { ++finished; });
    t->PlayForward(false);
    t->interactable(true);
    Seconds(1.1);
    EXPECT_FALSE(o->group.has_value()) << "never touches a missing group";
    EXPECT_FALSE(t->interactable());
    EXPECT_EQ(finished, 1) << "listeners still hear the end of the play";
}

// The reset happens inside SetActive(false), so the end value is there at once, 0.4 seconds into
// the play. It does not count as a finish, and the listener stays silent.
TEST_F(TweenTest, ResetToEndOnDeactivationShowsTheEndValue) {
    auto* t = Make<UITweenScale>();
    t->from = {0, 0, 0};
    t->to = {2, 2, 2};
    t->onDisableAction = OnDisableAction::RESET_TO_END;
    int finished = 0;
    t->OnFinished.Add(&finished, "count", [&] { ++finished; });
    t->PlayForward(false);
    Seconds(0.4);
    t->Object()->SetActive(false);
    ExpectVec(t->Object()->localScale, {2, 2, 2});
    Seconds(1);
    EXPECT_EQ(finished, 0);

    t->onDisableAction = OnDisableAction::RESET_TO_BEGINNING;
    // The object goes on and off again with no play call between, and the scale still goes from 2
    // to the `from` value of 0.
    t->Object()->SetActive(true);
    t->Object()->SetActive(false);
    ExpectVec(t->Object()->localScale, {0, 0, 0});
}

TEST_F(TweenTest, CopiesOfATemplatePlayOnTheirOwn) {
    ViewObject* pool = engine.CreateObject("pool");
    ViewObject* templ = engine.CreateObject("cell", pool);
    templ->SetActive(false);
    ViewObject* face = templ->CreateChild("face");
    face->Picture();
    auto* scale = templ->AddComponent<UITweenScale>();
    scale->from = {0, 0, 0};
    scale->duration = 0.5f;
    scale->autoClearCallbacks = false;
    int templateCalls = 0;
    scale->OnFinished.Add(&templateCalls, "count", [&] { ++templateCalls; });
    auto* flip = templ->AddComponent<UITweenSprite>();
    flip->sprites = {"a", "b"};
    flip->target = face;
    scale->Reset(false);  // the template's own tween has been used before copies are made

    ViewObject* a = templ->Clone(pool);
    ViewObject* b = templ->Clone(pool);
    auto* scaleA = a->GetComponent<UITweenScale>();
    auto* flipA = a->GetComponent<UITweenSprite>();
    // The copies' tweens are dereferenced below, so a missing one has to end the test here.
    ASSERT_NE(scaleA, nullptr);
    ASSERT_NE(flipA, nullptr);
    EXPECT_EQ(flipA->target, a->Find("face")) << "the target is the copy's own image";
    EXPECT_EQ(scaleA->duration, 0.5f);
    EXPECT_FALSE(scaleA->autoClearCallbacks);
    EXPECT_TRUE(scaleA->OnFinished.Empty()) << "listeners stay with the template";

    int copyCalls = 0;
    scaleA->OnFinished.Add(&copyCalls, "count", [&] { ++copyCalls; });
    scaleA->PlayForward(false);  // switches the copy on
    ExpectVec(a->localScale, {0, 0, 0});
    // The copy's first pass has already set its scale to 0, so a template still at 1 shows that
    // the two share no object.
    ExpectVec(templ->localScale, {1, 1, 1});
    // With two pictures a constant 1 picks the last one, "b", at the first pass.
    flipA->curve = Constant(1);
    flipA->PlayForward(false);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FALSE(templ->ActiveSelf());
    // Just past the copied duration of 0.5 seconds, while the default of one second would still be
    // running.
    Seconds(0.6);
    ExpectVec(a->localScale, {1, 1, 1});
    EXPECT_EQ(copyCalls, 1);
    EXPECT_EQ(templateCalls, 0);
    EXPECT_EQ(a->Find("face")->picture->image, "b");
    EXPECT_EQ(face->picture->image, "");
    EXPECT_EQ(b->Find("face")->picture->image, "");
    EXPECT_EQ(b->GetComponent<UITweenScale>()->RunningSequenceCount(), 0);
}

// The handler stops the tween, removes itself from the list being called and deactivates the
// object, all from inside the finish call. The second round shows that this leaves the tween fit
// to be used again.
TEST_F(TweenTest, AFinishCallbackMayStopTheTweenAndSwitchItsObjectOff) {
    // The floating-text pattern: starts by itself when shown, hides itself when done.
    ViewObject* coin = engine.CreateObject("coin");
    coin->SetActive(false);
    auto* t = coin->AddComponent<UITweenPosition>();
    t->beginPlay = UITweenBase::BeginPlay::ON_ENABLE_FORWARD;
    t->to = {0, 40, 0};
    t->duration = 0.5f;
    t->autoClearCallbacks = false;
    int ends = 0;
    // Holds plain pointers to the tween and the counter, so it must outlive its registration. It
    // sees to that by removing itself when called.
    struct Handler {
        UITweenPosition* tween;
        int* ends;
        void CoinUpFinished() {
            ++*ends;
            tween->Stop();
            tween->OnFinished.Remove(this, &Handler::CoinUpFinished);
            tween->Object()->SetActive(false);
        }
    } handler{t, &ends};

    for (int show = 1; show <= 2; ++show) {
        SCOPED_TRACE(show);
        // Set before the object is switched on, because activation starts the play and a local
        // play measures from where the object stands.
        coin->localPosition = {7, 0, 0};
        t->OnFinished.Clear();
        // The listener has to be in place before SetActive(true), which starts the tween without a
        // play call.
        t->OnFinished.Add(&handler, &Handler::CoinUpFinished);
        coin->SetActive(true);
        EXPECT_EQ(t->RunningSequenceCount(), 1);
        Seconds(0.7);
        EXPECT_EQ(ends, show);
        EXPECT_FALSE(coin->ActiveSelf());
        // The play had carried the coin to (7, 40, 0). Stop() puts it back, or the second round's
        // picture would start 40 too high.
        ExpectVec(coin->localPosition, {7, 0, 0});  // stopped back at its start
        EXPECT_TRUE(t->OnFinished.Empty());
        EXPECT_EQ(t->RunningSequenceCount(), 0);
    }
}
