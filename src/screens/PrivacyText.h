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

// One block of the policy: its title, a heading, a paragraph or a list item, its lines joined by
// spaces and its marks kept. A block is what the catalogues translate, so a translator sees the
// policy a paragraph at a time, marks and all (po/update.sh collects them the same way).
struct PrivacyBlock {
    enum class Kind { Title, Heading, Paragraph, Item };
    Kind kind = Kind::Paragraph;
    std::string text;
    bool apart = false;  // a blank line before it (a heading always stands apart)
    friend bool operator==(const PrivacyBlock&, const PrivacyBlock&) = default;
};
std::vector<PrivacyBlock> PrivacyBlocks(const std::string& markdown);

// `columns`: how many characters of body text fit on a line (headings get fewer, being larger).
std::vector<PrivacyLine> PrivacyLines(const std::vector<PrivacyBlock>& blocks, int columns);
std::vector<PrivacyLine> PrivacyLines(const std::string& markdown, int columns);

// The characters of a heading line for `columns` of body text.
int HeadingColumns(int columns);

}  // namespace hexmire
