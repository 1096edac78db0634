#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "base/Bytes.h"

using namespace hexmire;

// Bytes as a path may hold them: UTF-8 comes out as it went in, every other byte as a visible
// \xNN, and what comes out is text a strict JSON writer takes.
TEST(PrintableBytes, KeepsUtf8AndShowsEveryOtherByteEscaped) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    const Case cases[] = {
        {"ASCII", "/home/ann/.local/share/hexmire", "/home/ann/.local/share/hexmire"},
        {"two, three and four bytes", "/d\xc3\xa9j\xc3\xa0/\xe2\x82\xac/\xf0\x9f\x8e\xb2",
         "/d\xc3\xa9j\xc3\xa0/\xe2\x82\xac/\xf0\x9f\x8e\xb2"},
        {"the edges of the range", "\x7f \xc2\x80 \xef\xbf\xbf \xf4\x8f\xbf\xbf",
         "\x7f \xc2\x80 \xef\xbf\xbf \xf4\x8f\xbf\xbf"},
        {"a Latin-1 folder name", "/tmp/h\xe9xmire\xff", "/tmp/h\\xe9xmire\\xff"},
        {"a lone continuation byte", "a\x80z", "a\\x80z"},
        {"a lead byte followed by no continuation", "\xc3(", "\\xc3("},
        {"a sequence cut at the end", "ok\xe2\x82", "ok\\xe2\\x82"},
        {"overlong forms", "\xc0\xaf \xe0\x80\xaf \xf0\x80\x80\xaf",
         "\\xc0\\xaf \\xe0\\x80\\xaf \\xf0\\x80\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80 \xf5\x80\x80\x80", "\\xf4\\x90\\x80\\x80 \\xf5\\x80\\x80\\x80"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string got = PrintableBytes(c.in);
        EXPECT_EQ(got, c.out);
        EXPECT_NO_THROW((void)nlohmann::json(got).dump());
    }
}
