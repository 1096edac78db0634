/*
 * Turns the policy's Markdown into wrapped lines in two passes. PrivacyBlocks reads the source
 * line by line and gathers titles, headings, paragraphs and items with their inline marks kept, so
 * the blocks can be translated in between. PrivacyLines then strips the marks with Plain, wraps
 * the words to a width that depends on the kind, and puts blank lines between blocks that stand
 * apart. Widths are counted in UTF-8 characters, not bytes.
 */
#include "screens/PrivacyText.h"

#include <sstream>

namespace hexmire {

namespace {

// Inline marks out, words kept: **strong**, `code`, and a link's [words](address) as its words.
std::string Plain(const std::string& in) {
    std::string out;
    for (std::size_t k = 0; k < in.size(); ++k) {
        if (in.compare(k, 2, "**") == 0) {
            // Skips the second star; the loop's own step passes the first.
            ++k;
            continue;
        }
        if (in[k] == '`') continue;
        if (in[k] == '[') {
            const std::size_t close = in.find("](", k);
            // A missing "](" is passed on as npos, so an unfinished link falls through and its
            // bracket stays as plain text.
            const std::size_t end = close == std::string::npos ? close : in.find(')', close);
            if (end != std::string::npos) {
                // The words may hold marks of their own, so they go through Plain again. In
                // "[here](x)" close is 5 and end is 8: "here" is kept and the scan goes on after
                // the bracket.
                out += Plain(in.substr(k + 1, close - k - 1));
                k = end;
                continue;
            }
        }
        out += in[k];
    }
    return out;
}

// Characters as the player counts them: a UTF-8 sequence is one.
std::size_t Width(const std::string& s) {
    // Continuation bytes have the top bits 10 and are not counted, so the three-byte bullet is one
    // character.
    std::size_t n = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Greedy wrap at spaces; a word longer than the line stands alone. `indent` starts every line
// after the first (a list item's words line up after its bullet).
void Wrap(const std::string& text, int columns, PrivacyLine::Kind kind, const std::string& first,
          const std::string& indent, std::vector<PrivacyLine>& out) {
    std::istringstream words(text);
    std::string word, line = first;
    bool empty = true;
    const auto limit = static_cast<std::size_t>(columns < 1 ? 1 : columns);
    while (words >> word) {
        // The 1 is the joining space. At a limit of 10, "one two three four" breaks before "three"
        // (7 + 1 + 5 = 13), while "three four" fits exactly.
        if (!empty && Width(line) + 1 + Width(word) > limit) {
            out.push_back({kind, line});
            line = indent;
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
    }
    // Text without words gives no line at all, not even its bullet.
    if (!empty) out.push_back({kind, line});
}

}  // namespace

int HeadingColumns(int columns) {
    // Whole-number division rounds down: 44 columns give 33.
    return columns * 3 / 4;
}

std::vector<PrivacyBlock> PrivacyBlocks(const std::string& markdown) {
    using Kind = PrivacyBlock::Kind;
    std::vector<PrivacyBlock> out;
    // A paragraph or list item gathers its lines until a blank line, a heading or the next item.
    PrivacyBlock gathered;
    bool blank = false;  // a blank line since the last block
    const auto flush = [&] {
        if (!gathered.text.empty()) out.push_back(gathered);
        gathered = {};
    };
    const auto start = [&](Kind kind, std::string text) {
        // The block before must go out first, as the next line overwrites it.
        flush();
        gathered = {kind, std::move(text), blank || kind == Kind::Title || kind == Kind::Heading};
        blank = false;
    };
    std::istringstream in(markdown);
    std::string raw;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::size_t first = raw.find_first_not_of(' ');
        if (first == std::string::npos) {
            flush();
            blank = true;
            continue;
        }
        const std::string line = raw.substr(first);
        if (line[0] == '#') {
            const std::size_t level = line.find_first_not_of('#');
            std::string words = level == std::string::npos ? "" : line.substr(level);
            // With nothing but spaces after the marks, the search gives npos and the erase empties
            // the string; flush then drops the block.
            words.erase(0, words.find_first_not_of(' '));
            start(level == 1 ? Kind::Title : Kind::Heading, words);
            // A heading is one line long, so the text below it starts a block of its own.
            flush();
        } else if (line.rfind("- ", 0) == 0 || line.rfind("* ", 0) == 0) {
            start(Kind::Item, line.substr(2));
        } else if (gathered.text.empty()) {
            start(Kind::Paragraph, line);
        } else {
            // Joins an item as well as a paragraph: a line below "- " without a blank line between
            // belongs to that item.
            gathered.text += " " + line;
        }
    }
    flush();
    return out;
}

std::vector<PrivacyLine> PrivacyLines(const std::vector<PrivacyBlock>& blocks, int columns) {
    using Kind = PrivacyBlock::Kind;
    std::vector<PrivacyLine> out;
    for (const PrivacyBlock& b : blocks) {
        // No blank line at the very top, and never two in a row.
        if (b.apart && !out.empty() && out.back().kind != PrivacyLine::Kind::Blank)
            out.push_back({PrivacyLine::Kind::Blank, ""});
        const std::string words = Plain(b.text);
        switch (b.kind) {
            case Kind::Title:
                // Titles are larger still: 44 columns give 33 for a heading and 26 for a title.
                Wrap(words, HeadingColumns(columns) * 4 / 5, PrivacyLine::Kind::Title, "", "", out);
                break;
            case Kind::Heading:
                Wrap(words, HeadingColumns(columns), PrivacyLine::Kind::Heading, "", "", out);
                break;
            case Kind::Item:
                Wrap(words, columns, PrivacyLine::Kind::Body, "\xE2\x80\xA2 ", "   ", out);
                break;
            case Kind::Paragraph:
                Wrap(words, columns, PrivacyLine::Kind::Body, "", "", out);
                break;
        }
    }
    return out;
}

std::vector<PrivacyLine> PrivacyLines(const std::string& markdown, int columns) {
    return PrivacyLines(PrivacyBlocks(markdown), columns);
}

}  // namespace hexmire
