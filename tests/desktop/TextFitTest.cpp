// Every text of the scene whose box holds one line (less than three times its size tall) stands
// on one line as the window wraps it: a wrapped label runs over its button's rim or out of its
// panel. Taller boxes are for texts that wrap, and their lines must stay inside the box.
// Measured with the fonts the window draws with, over the whole tree (the screens and pop-ups
// not shown yet included), in every language the game ships.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "../i18n/Languages.h"
#include "../support/FlowFixture.h"
#include "desktop/SceneRenderer.h"
#include "engine/ViewObject.h"
#include "render/RichText.h"

namespace hexmire::test {
namespace {

constexpr int kMeasureSize = 100;  // pixels; widths scale to each label's own size

class TextFitTest : public FlowTest, public ::testing::WithParamInterface<std::string> {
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

    // The lines the window breaks the text into at the box's width; a word wider than the box
    // stays whole on its line and runs out of it, which counts as a line too many.
    std::size_t Lines(const TextData& t, float boxWidth) const {
        TTF_Font* font = t.bold ? bold_ : regular_;
        auto measure = [&](const std::string& str, bool) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, str.c_str(), &w, &h);
            return static_cast<float>(w);
        };
        const float width = boxWidth * kMeasureSize / t.size;
        const auto lines = LayoutLines(ParseRichText(t.text), width, measure);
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
            const std::size_t lines = Lines(*o.text, o.Size().x);
            const bool oneLine = o.Size().y < 3 * o.text->size;
            const float held = LinesHeld(*o.text, o.Size().y);
            if (oneLine ? lines > 1 : static_cast<float>(lines) > held)
                bad.push_back(here + ": \"" + o.text->text + "\" takes " + std::to_string(lines) +
                              " lines in a box of " + std::to_string(o.Size().x) + " x " +
                              std::to_string(o.Size().y) + (oneLine ? "" : " for " + std::to_string(held)));
        }
        for (const auto& c : o.Children()) Collect(*c, here, bad);
    }

    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
};

TEST_P(TextFitTest, EveryTextStaysInItsBox) {
    const ScopedLanguage language(GetParam());
    Launch();
    std::vector<std::string> bad;
    Collect(*Engine::Get().Root(), "", bad);
    for (const std::string& b : bad) ADD_FAILURE() << b;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::ValuesIn(ShippedLanguages()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             std::string name = p.param.empty() ? "en" : p.param;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace hexmire::test
