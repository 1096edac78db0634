#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "looks/tween/UITweenBase.h"

namespace hexmire::testing {

constexpr double kFrame = 1.0 / 60;

// A tween whose property is a log of what it was asked to show.
class ProbeTween : public UITweenBase {
  public:
    struct Applied {
        float value;
        bool forward;
        std::int64_t frame;
        double time;
    };
    std::vector<Applied> applied;
    int inits = 0;

    ProbeTween() = default;
    ProbeTween(const ProbeTween& other) : UITweenBase(other) {}
    std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<ProbeTween>(*this); }

    const Applied& Last() const { return applied.back(); }

  protected:
    void Init() override {
        UITweenBase::Init();
        ++inits;
    }
    void ApplyValue() override {
        applied.push_back({_value, _playForward, Time::frameCount(), Time::time()});
    }
};

// A curve that gives `v` everywhere: the first pass already shows it.
inline AnimationCurve Constant(float v) {
    return AnimationCurve({{0, v, 0, 0}});
}

class TweenTest : public ::testing::Test {
  protected:
    Engine engine;

    void Frames(int n) {
        for (int k = 0; k < n; ++k) engine.Frame(kFrame);
    }
    // Frames until at least `seconds` of game time have passed.
    void Seconds(double seconds) {
        const double end = Time::time() + seconds - 1e-9;
        while (Time::time() < end) engine.Frame(kFrame);
    }
    template <class T>
    T* Make(const char* name = "tweened", ViewObject* parent = nullptr) {
        return engine.CreateObject(name, parent)->AddComponent<T>();
    }
};

}  // namespace hexmire::testing
