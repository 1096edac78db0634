#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Curve.h"

using namespace hexmire;

TEST(Curve, EaseInOutIsSmoothStepAndHoldsItsEnds) {
    const AnimationCurve c = AnimationCurve::EaseInOut();
    for (float t : {0.f, 0.1f, 0.25f, 0.5f, 0.8f, 1.f})
        EXPECT_NEAR(c.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << t;
    EXPECT_EQ(c.Evaluate(-3.f), 0.f);
    EXPECT_EQ(c.Evaluate(1.0001f), 1.f);
    EXPECT_EQ(c.Evaluate(50.f), 1.f);
}

TEST(Curve, HermiteUsesTangentsScaledByTheKeySpacing) {
    // Keys two time units apart: the tangents are slopes, so they count twice over the segment.
    const AnimationCurve c({{1, 0, 0, 1}, {3, 4, 2, 0}});
    // s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125.
    EXPECT_NEAR(c.Evaluate(2.f), 0.5f * 0 + 0.125f * 2 * 1 + 0.5f * 4 - 0.125f * 2 * 2, 1e-5f);
    // The slope leaving the first key is its out-tangent, the slope arriving at the second its in-tangent.
    const float h = 1e-3f;
    EXPECT_NEAR((c.Evaluate(1 + h) - c.Evaluate(1)) / h, 1.f, 1e-2f);
    EXPECT_NEAR((c.Evaluate(3) - c.Evaluate(3 - h)) / h, 2.f, 1e-2f);
    // Outside the keys the end values are held, whatever the tangents say.
    EXPECT_EQ(c.Evaluate(0.f), 0.f);
    EXPECT_EQ(c.Evaluate(9.f), 4.f);
}

TEST(Curve, PicksTheEnclosingPairAmongSeveralKeys) {
    // Given out of order; an overshoot to 1.1 in the middle.
    const AnimationCurve c({{1, 1, 0, 0}, {0, 0, 0, 0}, {0.5f, 1.1f, 0, 0}});
    EXPECT_EQ(c.Evaluate(0.5f), 1.1f);
    EXPECT_NEAR(c.Evaluate(0.25f), 0.55f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.75f), 1.05f, 1e-6f);
    EXPECT_NEAR(AnimationCurve::Linear().Evaluate(0.3f), 0.3f, 1e-6f);
}

TEST(Curve, DegenerateInputs) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
    const AnimationCurve single({{0.2f, 0.7f, 5, 5}});
    EXPECT_EQ(single.Evaluate(-1.f), 0.7f);
    EXPECT_EQ(single.Evaluate(3.f), 0.7f);
    // 0/0 from a zero-length play must not read past the keys.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(AnimationCurve::EaseInOut().Evaluate(nan), 0.f);
}
