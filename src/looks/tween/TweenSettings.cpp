/*
 * Turns a JSON object of tween settings into field writes in two passes. The first pass parses and
 * checks each value and stores the write as a closure in a list; the second runs the list. Keys
 * common to all tweens are handled in ApplyTweenSettings, and the rest go to ClassKey, which picks
 * the keys by the tween's dynamic type. Errors leave through Fail or a direct throw during the
 * first pass, before the tween is touched.
 */
#include "looks/tween/TweenSettings.h"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "looks/tween/UITweenColor.h"
#include "looks/tween/UITweenGroupAlpha.h"
#include "looks/tween/UITweenPosition.h"
#include "looks/tween/UITweenRectPosition.h"
#include "looks/tween/UITweenRotation.h"
#include "looks/tween/UITweenScale.h"
#include "looks/tween/UITweenSprite.h"

namespace hexmire {
namespace {

using json = nlohmann::json;

[[noreturn]] void Fail(const std::string& key, const std::string& what) {
    throw std::runtime_error("tween setting \"" + key + "\": " + what);
}

float Number(const std::string& key, const json& v) {
    if (!v.is_number()) Fail(key, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) Fail(key, "expected a finite number");
    return static_cast<float>(d);
}

bool Flag(const std::string& key, const json& v) {
    if (!v.is_boolean()) Fail(key, "expected true or false");
    return v.get<bool>();
}

// Takes exactly `count` numbers; a shorter or longer array is refused, not padded or cut. `shape`
// is the wording shown in the message, so it must agree with `count`.
std::vector<float> Numbers(const std::string& key, const json& v, std::size_t count, const char* shape) {
    if (!v.is_array() || v.size() != count) Fail(key, std::string("expected ") + shape);
    std::vector<float> out;
    for (const auto& e : v) {
        if (!e.is_number()) Fail(key, std::string("expected ") + shape);
        out.push_back(Number(key, e));
    }
    return out;
}

Vec3 Vector(const std::string& key, const json& v) {
    const auto n = Numbers(key, v, 3, "[x, y, z]");
    return {n[0], n[1], n[2]};
}

Color Colour(const std::string& key, const json& v) {
    const auto n = Numbers(key, v, 4, "[r, g, b, a]");
    return {n[0], n[1], n[2], n[3]};
}

// The position of a name in the table becomes the enumerator's value: "LOOP" is at index 1 of
// kPlayModes and gives PlayMode::LOOP. The match is exact, case included.
template <class E, std::size_t N>
E Enum(const std::string& key, const json& v, const char* const (&names)[N]) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        for (std::size_t k = 0; k < N; ++k)
            if (s == names[k]) return static_cast<E>(k);
    }
    // Reached both by a value that is not a string and by an unknown name. For kPlayModes the list
    // reads "ONCE", "LOOP", "PING_PONG".
    std::string list;
    for (std::size_t k = 0; k < N; ++k) list += (k ? ", \"" : "\"") + std::string(names[k]) + "\"";
    Fail(key, "expected one of " + list);
}

AnimationCurve Curve(const std::string& key, const json& v) {
    if (!v.is_array() || v.empty())
        Fail(key, "expected an array of keys [time, value, inTangent, outTangent]");
    std::vector<AnimationCurve::Key> keys;
    for (std::size_t k = 0; k < v.size(); ++k) {
        // The message counts keys from 0, so a bad second entry is reported as key 1. The
        // temporary text behind c_str() lives until the whole call has returned.
        const auto n = Numbers(
            key, v[k], 4, ("key " + std::to_string(k) + " as [time, value, inTangent, outTangent]").c_str());
        keys.push_back({n[0], n[1], n[2], n[3]});
    }
    return AnimationCurve(std::move(keys));
}

std::vector<std::string> Pictures(const std::string& key, const json& v) {
    if (!v.is_array()) Fail(key, "expected an array of picture ids");
    std::vector<std::string> out;
    for (const auto& e : v) {
        if (e.is_null()) {
            // A null keeps its place as an empty id: ["a", null, "b"] gives three entries, so the
            // later pictures do not move up.
            out.emplace_back();
        } else if (e.is_string()) {
            out.push_back(e.get<std::string>());
        } else {
            Fail(key, "expected an array of picture ids (strings, or null for none)");
        }
    }
    return out;
}

using Apply = std::function<void()>;

// Keys of one tween class; false when the key is not one of them.
template <class T>
bool VectorKeys(T& t, const std::string& key, const json& v, std::vector<Apply>& out) {
    // The capture is evaluated here, so a bad vector throws while the list is still being built;
    // only the assignment waits. The reference to the tween holds because the list is run and
    // dropped inside ApplyTweenSettings.
    if (key == "from") {
        out.push_back([&t, p = Vector(key, v)] { t.from = p; });
    } else if (key == "to") {
        out.push_back([&t, p = Vector(key, v)] { t.to = p; });
    } else {
        return false;
    }
    return true;
}

// Returns false for a key the class does not have, which the caller turns into an error. A key
// that is known but has a bad value throws instead. A new tween class needs its own branch here,
// or all its class keys are refused.
bool ClassKey(UITweenBase& tween, const std::string& key, const json& v, std::vector<Apply>& out) {
    if (auto* c = dynamic_cast<UITweenColor*>(&tween)) {
        if (key == "from") {
            out.push_back([c, p = Colour(key, v)] { c->from = p; });
            return true;
        }
        if (key == "to") {
            out.push_back([c, p = Colour(key, v)] { c->to = p; });
            return true;
        }
        return false;
    }
    if (auto* g = dynamic_cast<UITweenGroupAlpha*>(&tween)) {
        if (key == "from") {
            out.push_back([g, a = Number(key, v)] { g->from = a; });
        } else if (key == "to") {
            out.push_back([g, a = Number(key, v)] { g->to = a; });
        } else if (key == "disableOnHide") {
            out.push_back([g, f = Flag(key, v)] { g->disableOnHide = f; });
        } else {
            return false;
        }
        return true;
    }
    if (auto* p = dynamic_cast<UITweenPosition*>(&tween)) {
        if (key == "local") {
            out.push_back([p, f = Flag(key, v)] { p->local = f; });
            return true;
        }
        // Only "from" and "to" are left for the shared helper once "local" has been dealt with.
        return VectorKeys(*p, key, v, out);
    }
    if (auto* r = dynamic_cast<UITweenRectPosition*>(&tween)) {
        if (key == "local") {
            out.push_back([r, f = Flag(key, v)] { r->local = f; });
            return true;
        }
        return VectorKeys(*r, key, v, out);
    }
    if (auto* rot = dynamic_cast<UITweenRotation*>(&tween)) return VectorKeys(*rot, key, v, out);
    if (auto* s = dynamic_cast<UITweenScale*>(&tween)) return VectorKeys(*s, key, v, out);
    if (auto* sp = dynamic_cast<UITweenSprite*>(&tween)) {
        if (key == "sprites") {
            out.push_back([sp, list = Pictures(key, v)] { sp->sprites = list; });
            return true;
        }
        return false;
    }
    return false;
}

// These three tables must keep the order of the enumerators in UITweenBase, which count up from 0,
// because Enum casts the index.
constexpr const char* kPlayModes[] = {"ONCE", "LOOP", "PING_PONG"};
constexpr const char* kBeginPlays[] = {"ON_CALL", "ON_ENABLE_FORWARD", "ON_ENABLE_REVERSE"};
constexpr const char* kDisableActions[] = {"NONE", "RESET_TO_BEGINNING", "RESET_TO_END"};

}  // namespace

void ApplyTweenSettings(UITweenBase& tween, const json& settings) {
    if (!settings.is_object()) throw std::runtime_error("tween settings: expected an object");
    // Everything is checked before anything is written, so a bad entry leaves the tween as it was.
    std::vector<Apply> applies;
    // The closures hold parsed values, not references into the JSON.
    for (const auto& [key, v] : settings.items()) {
        if (key == "playMode") {
            applies.push_back(
                [&tween, m = Enum<UITweenBase::PlayMode>(key, v, kPlayModes)] { tween.playMode = m; });
        } else if (key == "beginPlay") {
            applies.push_back(
                [&tween, b = Enum<UITweenBase::BeginPlay>(key, v, kBeginPlays)] { tween.beginPlay = b; });
        } else if (key == "onDisableAction") {
            applies.push_back([&tween, a = Enum<UITweenBase::OnDisableAction>(key, v, kDisableActions)] {
                tween.onDisableAction = a;
            });
        } else if (key == "delay") {
            const float d = Number(key, v);
            // Zero is allowed and means no wait before a play.
            if (d < 0) Fail(key, "must not be negative");
            applies.push_back([&tween, d] { tween.delay = d; });
        } else if (key == "duration") {
            const float d = Number(key, v);
            // Tested after the narrowing to float, so a tiny value such as 1e-60, which becomes 0,
            // is refused as well.
            if (!(d > 0)) Fail(key, "must be positive");
            applies.push_back([&tween, d] { tween.duration = d; });
        } else if (key == "autoClearCallbacks") {
            applies.push_back([&tween, f = Flag(key, v)] { tween.autoClearCallbacks = f; });
        } else if (key == "curve") {
            applies.push_back([&tween, c = Curve(key, v)] { tween.curve = c; });
        } else if (!ClassKey(tween, key, v, applies)) {
            throw std::runtime_error("unknown tween setting \"" + key + "\"");
        }
    }
    // Each closure writes a field of its own, so the order of the keys does not matter. An empty
    // object leaves the list empty and changes nothing.
    for (auto& apply : applies) apply();
}

}  // namespace hexmire
