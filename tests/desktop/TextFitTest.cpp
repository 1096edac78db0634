// Every text of the scene whose box holds one line (less than three times its size tall) stands
// on one line as the window draws it, made smaller as far as the window would: a wrapped label
// runs over its button's rim or out of its panel. Taller boxes are for texts that wrap, and their
// lines must stay inside the box. Measured with the fonts the window draws with, over the whole
// tree (the screens and pop-ups not shown yet included) at every stop of the screens' tour, in
// every language the game ships and in the pseudo-language, whose 40 % longer labels stand for
// the languages to come (its paragraphs are not held to their boxes: no language runs that long
// in every sentence at once).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "../i18n/Languages.h"
#include "../i18n/ScreenTour.h"
#include "desktop/Offscreen.h"
#include "desktop/SceneRenderer.h"
#include "engine/ViewObject.h"
#include "render/RichText.h"

namespace hexmire::test {
namespace {

constexpr int kMeasureSize = 100;  // pixels; widths scale to each label's own size

class TextFitTest : public ScreenTour, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        const FontPaths f = FontPaths::FromEnvironment();
        regular_ = TTF_OpenFont(f.regular.c_str(), kMeasureSize);
        bold_ = TTF_OpenFont((f.bold.empty() ? f.regular : f.bold).c_str(), kMeasureSize);
        if (!regular_ || !bold_) GTEST_SKIP() << "no font: " << TTF_GetError();
        if (f.bold.empty()) TTF_SetFontStyle(bold_, TTF_STYLE_BOLD);
    }
    void TearDown() override {
        if (regular_) TTF_CloseFont(regular_);
        if (bold_) TTF_CloseFont(bold_);
        TTF_Quit();
    }

    // The lines the window breaks the text into at the box's width, a label made as much smaller
    // as it would be; a word wider than the box stays whole on its line and runs out of it, which
    // counts as a line too many.
    std::size_t Lines(const TextData& t, float boxWidth, bool oneLine) const {
        TTF_Font* font = t.bold ? bold_ : regular_;
        auto measure = [&](const std::string& str, bool) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, str.c_str(), &w, &h);
            return static_cast<float>(w);
        };
        const auto runs = ParseRichText(t.text);
        float width = boxWidth * kMeasureSize / t.size;
        // Shrunk to fit, the widest line is as wide as the box: a hair more room keeps the
        // division's rounding from breaking it.
        if (const float scale = oneLine ? FitScale(runs, width, measure) : 1.f; scale < 1.f)
            width = width / scale + 0.01f;
        const auto lines = LayoutLines(runs, width, measure);
        std::size_t count = lines.size();
        for (const auto& line : lines) {
            float w = 0;
            for (const TextRun& run : line) w += measure(run.text, run.underline);
            if (w > width) ++count;
        }
        return count;
    }
    // The lines of the text's size its box holds.
    float LinesHeld(const TextData& t, float boxHeight) const {
        const int skip = TTF_FontLineSkip(t.bold ? bold_ : regular_);
        return boxHeight / (static_cast<float>(skip) * t.size / kMeasureSize);
    }
    // Texts under `o` that the window wraps out of their box.
    void Collect(const ViewObject& o, const std::string& path, std::vector<std::string>& bad) const {
        const std::string here = path.empty() ? o.name : path + "/" + o.name;
        if (o.text && !o.text->text.empty() && o.Size().x > 0 && o.text->size > 0) {
            const bool oneLine = HoldsOneLine(o.Size().y, o.text->size);
            const std::size_t lines = Lines(*o.text, o.Size().x, oneLine);
            const float held = LinesHeld(*o.text, o.Size().y);
            if (oneLine ? lines > 1 : wrapped_ && static_cast<float>(lines) > held)
                bad.push_back(here + ": \"" + o.text->text + "\" takes " + std::to_string(lines) +
                              " lines in a box of " + std::to_string(o.Size().x) + " x " +
                              std::to_string(o.Size().y) + (oneLine ? "" : " for " + std::to_string(held)));
        }
        for (const auto& c : o.Children()) Collect(*c, here, bad);
    }

    // A label's glyphs as the window places them: its widest line, made as much smaller as it
    // would be, by its alignment in its box, a size tall, in canvas units.
    struct Drawn {
        std::string path, text;
        const ViewObject* owner;  // the button it is on, else its parent
        float left, right, bottom, top;
    };
    void Labels(const ViewObject& o, const std::string& path, std::vector<Drawn>& out) const {
        const std::string here = path.empty() ? o.name : path + "/" + o.name;
        if (!o.ActiveInScene()) return;
        const TextData* t = o.text ? &*o.text : nullptr;
        if (t && t->shown && t->color.a > 0 && !t->text.empty() && o.Size().x > 0 &&
            HoldsOneLine(o.Size().y, t->size)) {
            TTF_Font* font = t->bold ? bold_ : regular_;
            auto measure = [&](const std::string& str, bool) {
                int w = 0, h = 0;
                TTF_SizeUTF8(font, str.c_str(), &w, &h);
                return static_cast<float>(w);
            };
            const auto runs = ParseRichText(t->text);
            const float box = o.Size().x * kMeasureSize / t->size;
            float widest = 0;
            for (const auto& line : LayoutLines(runs, 0, measure)) {
                float w = 0;
                for (const TextRun& run : line) w += measure(run.text, run.underline);
                widest = std::max(widest, w);
            }
            const float scale = FitScale(runs, box, measure);
            const float w = std::min(widest * scale, box) * t->size / kMeasureSize;
            const float left = t->align < 0 ? -o.Size().x / 2 : (t->align > 0 ? o.Size().x / 2 - w : -w / 2);
            const Vec3 c = o.WorldPosition(), k = o.WorldScale();
            const float h = t->size * scale * 0.7f;  // about a capital's height
            const ViewObject* owner = o.Parent();
            for (const ViewObject* up = owner; up; up = up->Parent())
                if (up->button) {
                    owner = up;
                    break;
                }
            out.push_back({here, t->text, owner, c.x + left * k.x, c.x + (left + w) * k.x, c.y - h / 2 * k.y,
                           c.y + h / 2 * k.y});
        }
        for (const auto& ch : o.Children()) Labels(*ch, here, out);
    }

    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    bool wrapped_ = true;  // taller boxes held too
};

TEST_P(TextFitTest, EveryTextStaysInItsBox) {
    const ScopedLanguage language(GetParam());
    wrapped_ = GetParam() != kPseudo;
    std::set<std::string> told;  // a text out of its box at every stop is told once
    Tour([&](const std::string& where) {
        std::vector<std::string> bad;
        Collect(*Engine::Get().Root(), "", bad);
        for (const std::string& b : bad)
            if (told.insert(b).second) ADD_FAILURE() << where << ": " << b;
    });
}

// Two labels of one button (or one panel) never run into each other, and a button's labels stay
// on it: a label inside its own box can still run over a price beside it, whose box the layout
// let overlap the label's, or off a button narrower than its box.
TEST_P(TextFitTest, NoLabelRunsIntoAnotherOrOffItsButton) {
    const ScopedLanguage language(GetParam());
    std::set<std::string> told;
    Tour([&](const std::string& where) {
        std::vector<Drawn> labels;
        Labels(*Engine::Get().Root(), "", labels);
        for (std::size_t a = 0; a < labels.size(); ++a)
            for (std::size_t b = a + 1; b < labels.size(); ++b) {
                const Drawn &p = labels[a], &q = labels[b];
                if (p.owner != q.owner) continue;
                const float across = std::min(p.right, q.right) - std::max(p.left, q.left);
                const float up = std::min(p.top, q.top) - std::max(p.bottom, q.bottom);
                if (across <= 1 || up <= 1) continue;
                const std::string pair = p.path + " \"" + p.text + "\" and " + q.path + " \"" + q.text + "\"";
                if (told.insert(pair).second) ADD_FAILURE() << where << ": " << pair << " overlap";
            }
        // Nor off the button it is on.
        for (const Drawn& p : labels) {
            if (!p.owner->button || p.owner->Size().x <= 0) continue;
            const float half = p.owner->Size().x * std::abs(p.owner->WorldScale().x) / 2;
            const float mid = p.owner->WorldPosition().x;
            const std::string label = p.path + " \"" + p.text + "\"";
            if ((p.left < mid - half - 1 || p.right > mid + half + 1) && told.insert(label).second)
                ADD_FAILURE() << where << ": " << label << " runs off its button";
        }
    });
}

// Where the window puts a label's glyphs: the box around its bright pixels, in pixels of a canvas
// drawn one unit a pixel.
struct Ink {
    int left = 0, top = 0, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Ink InkOf(const std::string& text, float size, Vec2 box) {
    Engine engine;
    ViewObject* o = engine.Root()->CreateChild("Label");
    if (box.x > 0) o->Rect().size = box;
    o->Text().text = text;
    o->Text().size = size;
    o->Text().color = {1, 1, 1, 1};
    OffscreenRenderer off(540, 960, FontPaths::FromEnvironment());
    const RgbImage image = off.Render(*engine.Root(), 0);
    Ink ink{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (p[0] + p[1] + p[2] < 450) continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x),
                   std::max(ink.bottom, y)};
        }
    return ink;
}

// A label wider than its box is drawn smaller, on one line and inside the box, down to a floor
// below which it wraps as before; a label that fits, and a text in a box for several lines, are
// drawn as they always were.
TEST(TextFit, ALabelTooWideForItsBoxIsDrawnSmallerDownToAFloor) {
    const std::string text = "Bonuses for coins";
    constexpr float kSize = 30;
    const Ink free = InkOf(text, kSize, {});
    ASSERT_GT(free.Width(), 100) << "no font";
    const auto wide = static_cast<float>(free.Width());
    struct Case {
        const char* what;
        float width, height;  // of the box
        bool smaller;         // drawn smaller than its size
        int lines;
    };
    const Case cases[] = {
        {"fits", wide + 20, 40, false, 1},
        {"a little too wide", wide * 0.85f, 40, true, 1},
        {"at the floor", wide * 0.72f, 40, true, 1},
        {"too wide even at the floor", wide * 0.5f, 40, true, 2},
        {"a box for several lines", wide * 0.85f, 4 * kSize, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Ink ink = InkOf(text, kSize, {c.width, c.height});
        if (c.lines == 1 && !c.smaller) {  // untouched, to the pixel
            EXPECT_EQ(ink.left, free.left);
            EXPECT_EQ(ink.right, free.right);
            EXPECT_EQ(ink.Height(), free.Height());
        }
        if (c.lines == 1 && c.smaller) {
            EXPECT_LE(static_cast<float>(ink.Width()), c.width);
            EXPECT_LT(ink.Height(), free.Height());
        }
        if (c.lines > 1) {
            EXPECT_GT(ink.Height(), free.Height() * 3 / 2) << "wraps";
        }
        // Never below the floor: the glyphs keep 70 % of their height, less a pixel of rounding.
        EXPECT_GE(static_cast<float>(ink.Height()), static_cast<float>(free.Height()) * kMinFitScale - 1.5f);
    }
}

std::vector<std::string> LanguagesAndPseudo() {
    std::vector<std::string> all = ShippedLanguages();
    all.emplace_back(kPseudo);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::ValuesIn(LanguagesAndPseudo()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             std::string name = p.param.empty() ? "en" : p.param;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace hexmire::test
