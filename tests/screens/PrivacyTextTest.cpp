// The policy's Markdown as the lines its window shows.
#include <gtest/gtest.h>

#include "screens/PrivacyText.h"

namespace hexmire::test {
namespace {

using Kind = PrivacyLine::Kind;

TEST(PrivacyText, MarksGoWordsStayAndEveryLineFits) {
    struct Case {
        const char* what;
        const char* markdown;
        int columns;
        std::vector<PrivacyLine> want;
    };
    // The widths are chosen at the limit. "three four" fills its 10 columns exactly, and "   gamma
    // delta" its 14, indent included. The four accented letters with " cd" are 7 characters but 11
    // bytes, so counting bytes would break that line.
    const Case cases[] = {
        {"headings, and one blank line between blocks however many the file has",
         "# Title\n\n\n## Part\nSome words.\n",
         40,
         {{Kind::Title, "Title"}, {Kind::Blank, ""}, {Kind::Heading, "Part"}, {Kind::Body, "Some words."}}},
        {"a paragraph's lines join, then wrap at spaces",
         "one two\nthree four five\r\n",
         10,
         {{Kind::Body, "one two"}, {Kind::Body, "three four"}, {Kind::Body, "five"}}},
        {"list items get a bullet, their next lines line up after it, and items stay apart",
         "- alpha beta gamma\n  delta\n- epsilon\n",
         14,
         {{Kind::Body, "\xE2\x80\xA2 alpha beta"},
          {Kind::Body, "   gamma delta"},
          {Kind::Body, "\xE2\x80\xA2 epsilon"}}},
        {"strong, code and a link's address go; their words stay",
         "**Feedback** opens `prefs.json` and [the policy](docs/privacy.md).",
         80,
         {{Kind::Body, "Feedback opens prefs.json and the policy."}}},
        {"a word longer than a line stands alone; a letter of UTF-8 counts once",
         "ab averyveryverylongword \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 cd",
         7,
         {{Kind::Body, "ab"},
          {Kind::Body, "averyveryverylongword"},
          {Kind::Body, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 cd"}}},
        {"nothing but blank lines", "\n\n  \n", 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Whole lists are compared, so a stray blank line at the start or end also fails.
        EXPECT_EQ(PrivacyLines(c.markdown, c.columns), c.want);
    }
}

// The blocks the catalogues translate: marks kept, lines joined, and where a blank line stood.
TEST(PrivacyText, BlocksAreWhatTheCataloguesTranslate) {
    using B = PrivacyBlock;
    const std::string markdown =
        "#  Title\n\nA **bold**\n`name` here.\n- one\n  more\n* two\n\n- three\n## Part\nlast\n";
    // The last field marks a gap before the block. It is true after a blank line, but also for the
    // opening title and for "Part", which follows an item directly. "one more" follows its
    // paragraph directly, so it has none. Strong and code marks stay in the text here, while
    // heading and list marks become the kind.
    const std::vector<B> want = {
        {B::Kind::Title, "Title", true},    {B::Kind::Paragraph, "A **bold** `name` here.", true},
        {B::Kind::Item, "one more", false}, {B::Kind::Item, "two", false},
        {B::Kind::Item, "three", true},     {B::Kind::Heading, "Part", true},
        {B::Kind::Paragraph, "last", false}};
    // The marks kept here go when PrivacyLines wraps the blocks, as "**eins**" shows below. There
    // the first block's gap adds no blank line at the top.
    EXPECT_EQ(PrivacyBlocks(markdown), want);
    // A translated block wraps by its own words.
    EXPECT_EQ(PrivacyLines({{B::Kind::Heading, "Teil", true}, {B::Kind::Item, "**eins**", false}}, 30),
              (std::vector<PrivacyLine>{{Kind::Heading, "Teil"}, {Kind::Body, "\xE2\x80\xA2 eins"}}));
}

}  // namespace
}  // namespace hexmire::test
