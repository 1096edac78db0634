/*
 * Checks marked text on its way to the screen: parsed into runs, broken into lines, then scaled to
 * a width. The layout checks pass in a measure of ten units per character, so expected widths can
 * be worked out by hand.
 */
#include <gtest/gtest.h>

#include "render/RichText.h"

using namespace hexmire;

TEST(RichText, UnderlineRuns) {
    using R = std::vector<TextRun>;
    struct Case {
        std::string text;
        R runs;
    };
    // An unclosed underline runs to the end, other angle brackets stay as text, and empty input
    // gives no runs.
    const Case cases[] = {
        {"plain", R{{"plain", false}}},
        {"read <u>the policy</u> now", R{{"read ", false}, {"the policy", true}, {" now", false}}},
        {"<u>all</u>", R{{"all", true}}},
        {"open <u>to the end", R{{"open ", false}, {"to the end", true}}},
        {"1 < 2 <b>", R{{"1 < 2 <b>", false}}},
        {"", R{}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text), c.runs) << c.text;
}

TEST(RichText, WrapsAtSpacesKeepingStyles) {
    auto measure = [](const std::string& s, bool) { return static_cast<float>(s.size()) * 10.f; };
    // Twelve characters fit in 120. "read our privacy" needs 160, so it breaks, and the space at
    // the break is dropped. "policy today" is exactly 120 and still fits, its space staying with
    // the plain run.
    const auto lines = LayoutLines(ParseRichText("read our <u>privacy policy</u> today"), 120, measure);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (std::vector<TextRun>{{"read our", false}}));
    EXPECT_EQ(lines[1], (std::vector<TextRun>{{"privacy", true}}));
    EXPECT_EQ(lines[2], (std::vector<TextRun>{{"policy", true}, {" today", false}}));
    // no limit: one line; '\n' always breaks; a long word stays whole
    EXPECT_EQ(LayoutLines(ParseRichText("a b c"), 0, measure).size(), 1u);
    EXPECT_EQ(LayoutLines(ParseRichText("I've got\na new record!"), 0, measure).size(), 2u);
    const auto longWord = LayoutLines(ParseRichText("x incomprehensibilities y"), 50, measure);
    ASSERT_EQ(longWord.size(), 3u);
    EXPECT_EQ(longWord[1][0].text, "incomprehensibilities");
}

// A label shrinks to its box by its widest line (a '\n' starts another), never below the floor.
TEST(RichText, FitScaleOfALabel) {
    auto measure = [](const std::string& s, bool) { return static_cast<float>(s.size()) * 10.f; };
    struct Case {
        const char* text;
        float width;
        float scale;
    };
    // "ten chars!" measures 100, so a width of 80 gives 0.8, while 50 would need 0.5 and gets the
    // floor. Width 0 means no limit; tags and trailing spaces add no width.
    const Case cases[] = {
        {"ten chars!", 100, 1.f},        {"ten chars!", 0, 1.f},
        {"ten chars!", 80, 0.8f},        {"ten chars!", 50, kMinFitScale},
        {"short\nten chars!", 80, 0.8f}, {"<u>ten</u> chars!", 80, 0.8f},
        {"ten chars!   ", 100, 1.f},     {"", 10, 1.f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FitScale(ParseRichText(c.text), c.width, measure), c.scale) << c.text;
    // Twice the second value still holds one line, three times does not, and a zero second value
    // gives false.
    EXPECT_TRUE(HoldsOneLine(40, 20));
    EXPECT_FALSE(HoldsOneLine(60, 20));
    EXPECT_FALSE(HoldsOneLine(40, 0));
}
