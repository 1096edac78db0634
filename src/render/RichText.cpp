/*
 * Turns a label's marked-up text into styled runs, breaks runs into lines and works out how far a
 * label must shrink to fit its box. The runs from ParseRichText go to LayoutLines, or to FitScale,
 * which lays them out without a width limit and measures the result. Text widths come from the
 * caller's `measure`, and no state is kept between calls.
 */
#include "render/RichText.h"

#include <algorithm>

namespace hexmire {

std::vector<TextRun> ParseRichText(const std::string& text) {
    std::vector<TextRun> runs;
    bool underline = false;
    std::string cur;
    // Must run before `underline` changes, as the pending text belongs to the style before the
    // tag. Empty pieces are dropped, so "a<u></u>b" gives two plain runs, "a" and "b".
    auto flush = [&] {
        if (!cur.empty()) runs.push_back({cur, underline});
        cur.clear();
    };
    for (std::size_t k = 0; k < text.size();) {
        if (text.compare(k, 3, "<u>") == 0) {
            flush();
            underline = true;
            k += 3;
        } else if (text.compare(k, 4, "</u>") == 0) {
            flush();
            underline = false;
            k += 4;
        } else {
            cur += text[k++];
        }
    }
    flush();
    return runs;
}

namespace {
// A word with the spaces that follow it, possibly in several styles.
struct Word {
    std::vector<TextRun> parts;
    bool breakAfter = false;  // a '\n' follows
};

void AppendPart(std::vector<TextRun>& parts, const std::string& s, bool underline) {
    if (s.empty()) return;
    if (!parts.empty() && parts.back().underline == underline)
        parts.back().text += s;
    else
        parts.push_back({s, underline});
}
}  // namespace

std::vector<std::vector<TextRun>> LayoutLines(const std::vector<TextRun>& runs, float maxWidth,
                                              const MeasureFn& measure) {
    // The first word exists from the start, so `words.back()` is valid even for a leading '\n'.
    // Only a non-space after spaces, or a '\n', opens a new word; a change of style does not, so
    // "<u>a</u>b" stays one word of two parts.
    std::vector<Word> words(1);
    bool inSpaces = false;
    for (const TextRun& r : runs) {
        for (char ch : r.text) {
            if (ch == '\n') {
                words.back().breakAfter = true;
                words.emplace_back();
                inSpaces = false;
                continue;
            }
            if (ch != ' ' && inSpaces) {
                words.emplace_back();
                inSpaces = false;
            }
            if (ch == ' ') inSpaces = true;
            AppendPart(words.back().parts, std::string(1, ch), r.underline);
        }
    }
    auto width = [&](const std::vector<TextRun>& parts, bool trimEnd) {
        float w = 0;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            std::string s = parts[k].text;
            if (trimEnd && k + 1 == parts.size())
                while (!s.empty() && s.back() == ' ') s.pop_back();
            if (!s.empty()) w += measure(s, parts[k].underline);
        }
        return w;
    };
    std::vector<std::vector<TextRun>> lines(1);
    for (const Word& w : words) {
        std::vector<TextRun> trial = lines.back();
        for (const TextRun& p : w.parts) AppendPart(trial, p.text, p.underline);
        // Trailing spaces are left out of the test. With 10 units a character and a limit of 50,
        // "ab cd " fits and "abc de" wraps before "de". An empty line takes its word whatever the
        // width.
        if (maxWidth > 0 && !lines.back().empty() && width(trial, true) > maxWidth) {
            lines.emplace_back();
            for (const TextRun& p : w.parts) AppendPart(lines.back(), p.text, p.underline);
        } else {
            lines.back() = std::move(trial);
        }
        if (w.breakAfter) lines.emplace_back();
    }
    // A run left empty is removed so that the run before it is trimmed too. A line of spaces alone
    // becomes empty but still counts as a line.
    for (auto& line : lines) {  // spaces at a line's end take no room
        while (!line.empty()) {
            auto& t = line.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) break;
            line.pop_back();
        }
    }
    return lines;
}

bool HoldsOneLine(float boxHeight, float textSize) {
    return textSize > 0 && boxHeight < 3 * textSize;
}

// For a limit of 100, a widest line of 125 gives 0.8; one of 200 would need 0.5 and gets 0.7, so
// it is still too wide.
float FitScale(const std::vector<TextRun>& runs, float maxWidth, const MeasureFn& measure) {
    if (maxWidth <= 0) return 1.f;
    float widest = 0;
    for (const auto& line : LayoutLines(runs, 0, measure)) {
        float w = 0;
        for (const TextRun& run : line) w += measure(run.text, run.underline);
        widest = std::max(widest, w);
    }
    if (widest <= maxWidth) return 1.f;
    return std::max(kMinFitScale, maxWidth / widest);
}

}  // namespace hexmire
