/*
 * Checks how tween fields are filled from JSON settings. The first test applies good settings to
 * the tween classes and reads the fields back. The second feeds in broken settings and expects an
 * error that quotes the offending key and a tween left as it was. Both go through
 * ApplyTweenSettings, which reports trouble by throwing, and ErrorOf turns that into a string to
 * compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "TweenTestSupport.h"
#include "looks/tween/Tweens.h"

using namespace hexmire;
using namespace hexmire::testing;
using json = nlohmann::json;

namespace {

// Applies the settings for real and returns an empty string on success. Only std::runtime_error is
// caught: the JSON library's own exceptions do not derive from it, so one that leaked out would
// fail the test.
std::string ErrorOf(UITweenBase& tween, const json& settings) {
    try {
        ApplyTweenSettings(tween, settings);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST_F(TweenTest, SettingsApplyCommonAndClassKeys) {
    auto* slide = Make<UITweenRectPosition>();
    ApplyTweenSettings(*slide, json::parse(R"({
        "playMode": "PING_PONG", "beginPlay": "ON_ENABLE_REVERSE", "onDisableAction": "RESET_TO_END",
        "delay": 0.25, "duration": 2, "autoClearCallbacks": false, "local": false,
        "from": [0, -800, 0], "to": [0, 0, 0],
        "curve": [[0, 0, 0, 4], [0.7, 1.1, 0, 0], [1, 1, 0, 0]]
    })"));
    EXPECT_EQ(slide->playMode, UITweenBase::PlayMode::PING_PONG);
    EXPECT_EQ(slide->beginPlay, UITweenBase::BeginPlay::ON_ENABLE_REVERSE);
    EXPECT_EQ(slide->onDisableAction, UITweenBase::OnDisableAction::RESET_TO_END);
    // 0.25 has an exact float form, so plain equality holds.
    EXPECT_EQ(slide->delay, 0.25f);
    EXPECT_EQ(slide->duration, 2.f);
    EXPECT_FALSE(slide->autoClearCallbacks);
    EXPECT_FALSE(slide->local);
    EXPECT_EQ(slide->from, (Vec3{0, -800, 0}));
    // Must hold before Keys()[0] is read. A key is written as time, value, in tangent, out
    // tangent, so [0, 0, 0, 4] gives an out tangent of 4.
    ASSERT_EQ(slide->curve.Keys().size(), 3u);
    EXPECT_EQ(slide->curve.Evaluate(0.7f), 1.1f);
    EXPECT_EQ(slide->curve.Keys()[0].outTangent, 4.f);

    auto* colour = Make<UITweenColor>();
    ApplyTweenSettings(*colour, json{{"from", {1, 0.5, 0, 1}}, {"to", {0, 0, 0, 0}}});
    EXPECT_EQ(colour->from, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(colour->to, (Color{0, 0, 0, 0}));

    auto* fade = Make<UITweenGroupAlpha>();
    // The whole number 1 is accepted where a float is expected.
    ApplyTweenSettings(*fade, json{{"from", 0.5}, {"to", 1}, {"disableOnHide", false}});
    EXPECT_EQ(fade->from, 0.5f);
    EXPECT_FALSE(fade->disableOnHide);

    auto* flip = Make<UITweenSprite>();
    ApplyTweenSettings(*flip, json::parse(R"({"sprites": ["cell.0", "", null, "cell.3"]})"));
    // Both "" and null become an empty name, which the sprite tween shows as no picture.
    EXPECT_EQ(flip->sprites, (std::vector<std::string>{"cell.0", "", "", "cell.3"}));

    // The list type is spelled out because Make returns a different pointer type for each tween.
    for (UITweenBase* t : std::initializer_list<UITweenBase*>{Make<UITweenPosition>(),
                                                              Make<UITweenRotation>(), Make<UITweenScale>()})
        EXPECT_EQ(ErrorOf(*t, json{{"from", {1, 2, 3}}, {"to", {4, 5, 6}}}), "");
    auto* pos = Make<UITweenPosition>();
    ApplyTweenSettings(*pos, json{{"local", false}, {"to", {4, 5, 6}}});
    EXPECT_FALSE(pos->local);
    EXPECT_EQ(pos->to, (Vec3{4, 5, 6}));
}

TEST_F(TweenTest, SettingsErrorsNameTheKeyAndChangeNothing) {
    struct Case {
        const char* tween;
        const char* settings;
        const char* key;
    };
    // Covers a misspelt key, keys that belong to another tween class, unknown enum names, wrong
    // types, values out of range and arrays of the wrong length.
    const Case cases[] = {
        {"scale", R"({"durration": 1})", "durration"},
        {"colour", R"({"local": true})", "local"},
        {"scale", R"({"disableOnHide": true})", "disableOnHide"},
        {"alpha", R"({"sprites": []})", "sprites"},
        {"scale", R"({"playMode": "once"})", "playMode"},
        {"scale", R"({"beginPlay": 1})", "beginPlay"},
        {"scale", R"({"onDisableAction": "RESET"})", "onDisableAction"},
        {"scale", R"({"duration": 0})", "duration"},
        {"scale", R"({"duration": "1"})", "duration"},
        {"scale", R"({"delay": -0.5})", "delay"},
        {"scale", R"({"autoClearCallbacks": 1})", "autoClearCallbacks"},
        {"scale", R"({"curve": []})", "curve"},
        {"scale", R"({"curve": [[0, 0, 0, 0], [1, 1, 0]]})", "curve"},
        {"scale", R"({"curve": {"0": 1}})", "curve"},
        {"scale", R"({"from": [1, 1]})", "from"},
        {"scale", R"({"to": [1, "1", 1]})", "to"},
        {"colour", R"({"from": [1, 1, 1]})", "from"},
        {"alpha", R"({"to": [1]})", "to"},
        {"sprite", R"({"sprites": ["a", 3]})", "sprites"},
        {"rect", R"({"local": "yes"})", "local"},
    };
    // Makes a fresh tween per case, so the defaults checked below cannot have been changed by an
    // earlier one.
    const std::map<std::string, std::function<UITweenBase*()>> make = {
        {"scale", [this] { return Make<UITweenScale>(); }},
        {"colour", [this] { return Make<UITweenColor>(); }},
        {"alpha", [this] { return Make<UITweenGroupAlpha>(); }},
        {"sprite", [this] { return Make<UITweenSprite>(); }},
        {"rect", [this] { return Make<UITweenRectPosition>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        UITweenBase* t = make.at(c.tween)();
        // A good entry before the bad one must not be applied either.
        json settings = json::parse(c.settings);
        // The library keeps object keys sorted, so autoClearCallbacks comes ahead of the bad key.
        // An implementation that assigned while still checking would already have changed it. The
        // two conditions keep the case's own bad value from being overwritten.
        if (!settings.contains("autoClearCallbacks")) settings["autoClearCallbacks"] = false;
        if (std::string(c.key) != "duration") settings["duration"] = 3;
        const std::string error = ErrorOf(*t, settings);
        // The quotes matter for short keys: a bare search for to would also match inside
        // autoClearCallbacks.
        EXPECT_NE(error.find(std::string("\"") + c.key + "\""), std::string::npos) << error;
        // 1 and true are the defaults. The good entries ask for 3 and false, so either one being
        // applied would show.
        EXPECT_EQ(t->duration, 1.f);
        EXPECT_TRUE(t->autoClearCallbacks);
    }
    auto* t = Make<UITweenScale>();
    // The settings as a whole must be an object, so even an empty array is refused.
    EXPECT_NE(ErrorOf(*t, json::array()), "");
}
