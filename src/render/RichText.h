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

}  // namespace hexmire
