#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace hexmire {

// The texts the game shows are written in English in the code; the English text is the key of
// its translation. What is shown goes through one lookup the front end installs (the catalogue of
// the player's language); with none installed every text stays English.

// Marks a text for the catalogue without translating it here: it is translated where it is shown.
// xgettext collects the texts in N_, Tr and TrFormat calls.
constexpr const char* N_(const char* english) {
    return english;
}

// The lookup: the translation of an English text, or null where the catalogue has none.
using TranslateFn = std::function<const std::string*(std::string_view english)>;
void SetTranslator(TranslateFn lookup);
bool HasTranslator();

// The translation of `english`, or `english` itself. The empty text is never looked up.
std::string Tr(std::string_view english);
// A text with a number in it: `englishFormat` holds "%d" where the number goes (the translation
// may move it, and must keep exactly one).
std::string TrFormat(std::string_view englishFormat, std::int64_t number);

// A text view data shows. Assigning an English text stores its translation, so every text set on
// the tree (by the scene builders, the screens, the board) is shown in the player's language
// through this one place; copies keep what they hold.
class ShownText {
  public:
    ShownText() = default;
    ShownText(const char* english) : shown_(Tr(english)) {}         // NOLINT(google-explicit-constructor)
    ShownText(std::string_view english) : shown_(Tr(english)) {}    // NOLINT(google-explicit-constructor)
    ShownText(const std::string& english) : shown_(Tr(english)) {}  // NOLINT(google-explicit-constructor)
    ShownText& operator=(std::string_view english) {
        shown_ = Tr(english);
        return *this;
    }
    ShownText& operator=(const std::string& english) { return *this = std::string_view(english); }
    ShownText& operator=(const char* english) { return *this = std::string_view(english); }

    const std::string& str() const { return shown_; }
    operator const std::string&() const { return shown_; }  // NOLINT(google-explicit-constructor)
    explicit operator std::string_view() const { return shown_; }
    bool empty() const { return shown_.empty(); }
    std::size_t size() const { return shown_.size(); }
    const char* c_str() const { return shown_.c_str(); }
    std::size_t find(std::string_view what, std::size_t from = 0) const { return shown_.find(what, from); }
    std::size_t rfind(std::string_view what, std::size_t from = std::string::npos) const {
        return shown_.rfind(what, from);
    }

    friend bool operator==(const ShownText& a, const ShownText& b) { return a.shown_ == b.shown_; }
    friend bool operator==(const ShownText& a, const std::string& b) { return a.shown_ == b; }
    friend bool operator==(const ShownText& a, std::string_view b) { return a.shown_ == b; }
    friend bool operator==(const ShownText& a, const char* b) { return a.shown_ == b; }
    friend std::string operator+(const std::string& a, const ShownText& b) { return a + b.shown_; }
    friend std::string operator+(const ShownText& a, const std::string& b) { return a.shown_ + b; }
    friend std::ostream& operator<<(std::ostream& out, const ShownText& t) { return out << t.shown_; }

  private:
    std::string shown_;
};

}  // namespace hexmire
