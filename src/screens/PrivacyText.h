#pragma once
#include <string>
#include <vector>

namespace hexmire {

// The privacy policy's Markdown as lines the pop-up shows one under the other: the words as they
// stand, the marks that only style them (#, **, `) left out, paragraphs and list items wrapped.
struct PrivacyLine {
    enum class Kind { Title, Heading, Body, Blank };
    Kind kind = Kind::Body;
    std::string text;
    friend bool operator==(const PrivacyLine&, const PrivacyLine&) = default;
};

// `columns`: how many characters of body text fit on a line (headings get fewer, being larger).
std::vector<PrivacyLine> PrivacyLines(const std::string& markdown, int columns);

// The characters of a heading line for `columns` of body text.
int HeadingColumns(int columns);

}  // namespace hexmire
