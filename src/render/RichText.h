#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hexmire {

// A piece of text in one style.
struct TextRun {
    std::string text;
    bool underline = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits a label's text into runs: <u>...</u> underlines; any other '<' is plain text.
// An unclosed <u> underlines to the end.
std::vector<TextRun> ParseRichText(const std::string& text);

// Breaks runs into lines no wider than `maxWidth` (0: no limit) at spaces and at '\n'. A word wider
// than the limit stays whole on its own line. `measure` gives the width of a string in one style.
using MeasureFn = std::function<float(const std::string&, bool underline)>;
std::vector<std::vector<TextRun>> LayoutLines(const std::vector<TextRun>& runs, float maxWidth,
                                              const MeasureFn& measure);

// A box less than three of its text's sizes tall holds one line: its text is a label, which a
// second line would push over its button's rim or out of its panel. Taller boxes hold texts
// that wrap.
bool HoldsOneLine(float boxHeight, float textSize);

// A label too long for its box is drawn smaller, down to this share of its size; one too long
// even there wraps at the box's width as any other text.
inline constexpr float kMinFitScale = 0.7f;

// The share of its size a one-line text is drawn at in a box `maxWidth` wide (in the units of
// `measure`): 1 when its widest line fits, else the share at which it does, never below
// `kMinFitScale`. Widths are taken as growing with the size; the renderer, whose glyphs snap to
// pixels, checks its own pixel size against the box.
float FitScale(const std::vector<TextRun>& runs, float maxWidth, const MeasureFn& measure);

}  // namespace hexmire
