// Reading floating-point numbers with std::from_chars as scripts do. The web build's library
// lacks this and gets a compatibility version; the same table runs in every build, so both
// libraries are held to the same rules.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

struct Case {
    const char* text;
    std::errc ec;
    std::size_t used;  // characters read
    double value;      // when read
};

TEST(FromChars, DoublesFollowTheStrictRules) {
    const double inf = HUGE_VAL;
    const Case cases[] = {
        {"0", std::errc(), 1, 0.0},
        {"2.5", std::errc(), 3, 2.5},
        {"-0.25", std::errc(), 5, -0.25},
        {".5", std::errc(), 2, 0.5},
        {"5.", std::errc(), 2, 5.0},
        {"1e3", std::errc(), 3, 1000.0},
        {"1E-2", std::errc(), 4, 0.01},
        {"1e", std::errc(), 1, 1.0},  // an exponent needs digits: the number ends before 'e'
        {"1e+", std::errc(), 1, 1.0},
        {"3.5x", std::errc(), 3, 3.5},  // stops at the first character that is no part of it
        {"0x10", std::errc(), 1, 0.0},  // no hexadecimal: the 0, then 'x'
        {"inf", std::errc(), 3, inf},
        {"-Infinity", std::errc(), 9, -inf},
        {"+1", std::errc::invalid_argument, 0, 0},  // no plus sign
        {" 1", std::errc::invalid_argument, 0, 0},  // no leading blank
        {"", std::errc::invalid_argument, 0, 0},
        {"-", std::errc::invalid_argument, 0, 0},
        {".", std::errc::invalid_argument, 0, 0},
        {"e5", std::errc::invalid_argument, 0, 0},
        {"1e999", std::errc::result_out_of_range, 5, 0},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        double v = 42;
        const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        EXPECT_EQ(ec, c.ec) << '"' << text << '"';
        if (ec == std::errc()) {
            EXPECT_EQ(static_cast<std::size_t>(p - text.data()), c.used) << '"' << text << '"';
            EXPECT_EQ(v, c.value) << '"' << text << '"';
        } else {
            EXPECT_EQ(v, 42) << '"' << text << "\": a failed read leaves the value alone";
            if (ec == std::errc::invalid_argument) {
                EXPECT_EQ(p, text.data()) << '"' << text << '"';
            }
        }
    }
    double nan = 0;
    const std::string n = "nan";
    EXPECT_EQ(std::from_chars(n.data(), n.data() + n.size(), nan).ec, std::errc());
    EXPECT_TRUE(std::isnan(nan));
}

TEST(FromChars, AFloatOutOfItsRangeIsReportedNotRounded) {
    const std::string big = "1e39";  // fits a double, not a float
    float f = 1;
    EXPECT_EQ(std::from_chars(big.data(), big.data() + big.size(), f).ec, std::errc::result_out_of_range);
    EXPECT_EQ(f, 1);
    const std::string ok = "0.5";
    EXPECT_EQ(std::from_chars(ok.data(), ok.data() + ok.size(), f).ec, std::errc());
    EXPECT_EQ(f, 0.5f);
}

}  // namespace
