// The one text that tells how to run the game: `hexmire --help` prints it, and the manual page
// hexmire.6 is made from it at build time (tools/make_manpage.cpp), so the two never disagree.
#pragma once
#include <algorithm>
#include <string>
#include <string_view>

namespace hexmire::usage {

struct Entry {
    const char* name;  // an option with its argument, a key, a variable, a file
    const char* text;
    bool windowOnly = false;  // means nothing to hexmire-headless, so its page leaves it out
};

// Text() puts "hexmire: " before this and a full stop after it, so it carries no stop of its own.
inline constexpr const char* kSummary = "a merge puzzle on a board of hexagonal places";

// Lines of at most 80 columns, as a terminal and the manual page show them.
inline constexpr const char* kSynopsis =
    "hexmire [--headless] [--data-dir DIR] [--asset-dir DIR] [--seed N]\n"
    "        [--script FILE|-] [--demo-ads] [--verbose] [--help] [--version]\n"
    "        [--bot GAMES [--shape SHAPE] [--leave-randomly] [--check]]";

// hexmire-headless: the same program without the window, so it is headless without being told.
inline constexpr const char* kHeadlessSummary = "Hexmire without its window, for scripts, tests and bots";

inline constexpr const char* kHeadlessSynopsis =
    "hexmire-headless [--headless] [--data-dir DIR] [--asset-dir DIR] [--seed N]\n"
    "        [--script FILE|-] [--verbose] [--help] [--version]\n"
    "        [--bot GAMES [--shape SHAPE] [--leave-randomly] [--check]]";

inline constexpr const char* kHeadlessDescription =
    "hexmire-headless plays exactly as hexmire does, from the same scene data and on the same data "
    "folder, but loads none of the window's libraries, so it starts in about half the time. It "
    "runs scripts (one command per line; state prints the game as one line of JSON, so another "
    "program can drive the game through a pipe) and the bot, which plays whole games and checks "
    "them. It has no screenshot or locate command: those need the window's renderer. The options "
    "are those of hexmire without the window's; --headless is taken but changes nothing.";

inline constexpr Entry kExitStatus[] = {
    {"0", "the script or the bot ended without an error"},
    {"1", "the game could not start, or the bot found an error"},
    {"2", "a bad option, or a bad line of the script"},
};

// Words are parted by single spaces, because Text() splits on them: a doubled space would stay as
// a gap within a line, and a newline would count as part of a word.
inline constexpr const char* kDescription =
    "Move one of your cells along a free way to another place; when four or more equal cells "
    "touch they merge into one cell of the next value. A move that merges nothing lets the next "
    "row of cells fall onto the board, and the game ends when the board is full. Without "
    "--headless the game opens in a window.";

inline constexpr Entry kOptions[] = {
    {"--headless", "run without a window (scripts, tests, bots)"},
    {"--data-dir DIR", "keep saved games and preferences in DIR"},
    {"--asset-dir DIR", "read the scene data from DIR"},
    {"--seed N", "seed the game's source of chance (repeatable runs)"},
    {"--script FILE", "run the commands of FILE, or of standard input for '-'"},
    {"--demo-ads", "show the built-in demonstration ads (no network; off by default)", true},
    {"--bot GAMES", "play GAMES whole games headless (with or without --headless) and print a summary"},
    {"--shape SHAPE", "the field shape the bot plays (default: every shape in turn)"},
    {"--leave-randomly", "the bot leaves the game at random moments of its moves and checks every resume"},
    {"--check", "the bot checks the board's invariants after every settled move (always so in debug builds)"},
    {"--verbose", "write the informational log lines to standard error too"},
    {"--help", "show this text"},
    {"--version", "show the version"},
};

inline constexpr Entry kKeys[] = {
    {"arrows, h j k l", "move the focus ring over the places of the board (no board: the buttons)"},
    {"Enter, Space", "tap the place or button under the ring"},
    {"Tab, Shift+Tab", "walk the ring over the buttons of the screen"},
    {"U", "undo the last move (its window)"},
    {"Shift+H", "the hammer (its window)"},
    {"P", "pause"},
    {"N", "new game (the pause menu's)"},
    {"Escape", "back: closes a window, pauses the game"},
    {"F1", "the rules (How to play), from any screen"},
    {"F11", "full screen on and off"},
    {"Ctrl+Q", "quit, as closing the window does"},
    {"game controller",
     "the d-pad or left stick move the ring, A taps, B is back, Start pauses, the left "
     "shoulder opens the hammer and the right one the undo"},
};

inline constexpr Entry kEnvironment[] = {
    {"HEXMIRE_ASSET_DIR", "the scene data folder when --asset-dir is not given"},
    {"HEXMIRE_FONT", "TrueType font for texts (default: DejaVu Sans, found through fontconfig)", true},
    {"HEXMIRE_FONT_BOLD", "font for bold texts", true},
    {"HEXMIRE_LOG", "info: write the informational log lines to standard error, as --verbose does"},
    {"HEXMIRE_RENDERER", "software, accelerated or auto (default)", true},
    {"HEXMIRE_WINDOW", "the window's size, as WIDTHxHEIGHT", true},
};

inline constexpr Entry kFiles[] = {
    {"$XDG_DATA_HOME/hexmire", "saved games and preferences (default ~/.local/share/hexmire)"},
    {"<prefix>/share/hexmire", "the scene data of an installed game"},
};

// `text` wrapped at 80 columns, every line after the first indented by `indent` spaces; `first`
// is how many columns the first line already holds.
inline std::string Wrap(std::string_view text, std::size_t indent, std::size_t first) {
    constexpr std::size_t kColumns = 80;
    std::string out, line;
    std::size_t used = first;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(at, end - at);
        if (!line.empty() && used + line.size() + 1 + word.size() > kColumns) {
            out += line + "\n" + std::string(indent, ' ');
            line.clear();
            used = indent;
        }
        if (!line.empty()) line += ' ';
        line += word;
        at = end + 1;
    }
    return out + line + "\n";
}

// The --help text, no line longer than 80 columns.
inline std::string Text() {
    constexpr std::size_t kTextColumn = 24;
    auto section = [](std::string& out, const char* title, const auto& entries) {
        out += "\n";
        out += title;
        out += ":\n";
        for (const Entry& e : entries) {
            std::string name = std::string("  ") + e.name;
            // A name too long for its column has its text on the next line.
            if (name.size() + 2 > kTextColumn)
                name += "\n" + std::string(kTextColumn, ' ');
            else
                name.resize(kTextColumn, ' ');
            out += name + Wrap(e.text, kTextColumn, kTextColumn);
        }
    };
    std::string out = std::string("usage: ") + kSynopsis + "\n\n" + "hexmire: " + kSummary + ".\n";
    out += Wrap(kDescription, 0, 0);
    section(out, "options", kOptions);
    section(out, "keys in the window", kKeys);
    section(out, "environment", kEnvironment);
    section(out, "files", kFiles);
    return out;
}

}  // namespace hexmire::usage
