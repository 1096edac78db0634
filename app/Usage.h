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
};

inline constexpr const char* kSummary = "a merge puzzle on a board of hexagonal places";

inline constexpr const char* kSynopsis =
    "hexmire [--headless] [--data-dir DIR] [--asset-dir DIR] [--seed N] [--script FILE|-]\n"
    "        [--demo-ads] [--bot GAMES [--shape SHAPE] [--leave-randomly] [--check]] [--verbose] [--help] "
    "[--version]";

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
    {"--demo-ads", "show the built-in demonstration ads (no network; off by default)"},
    {"--bot GAMES", "play GAMES whole games headless and print a summary"},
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
    {"F11", "full screen on and off"},
    {"Ctrl+Q", "quit, as closing the window does"},
};

inline constexpr Entry kEnvironment[] = {
    {"HEXMIRE_ASSET_DIR", "the scene data folder when --asset-dir is not given"},
    {"HEXMIRE_FONT", "TrueType font for texts (default: DejaVu Sans, found through fontconfig)"},
    {"HEXMIRE_FONT_BOLD", "font for bold texts"},
    {"HEXMIRE_LOG", "info: write the informational log lines to standard error, as --verbose does"},
    {"HEXMIRE_RENDERER", "software, accelerated or auto (default)"},
    {"HEXMIRE_WINDOW", "the window's size, as WIDTHxHEIGHT"},
};

inline constexpr Entry kFiles[] = {
    {"$XDG_DATA_HOME/hexmire", "saved games and preferences (default ~/.local/share/hexmire)"},
    {"<prefix>/share/hexmire", "the scene data of an installed game"},
};

// The --help text.
inline std::string Text() {
    auto section = [](std::string& out, const char* title, const auto& entries) {
        out += "\n";
        out += title;
        out += ":\n";
        for (const Entry& e : entries) {
            std::string name = std::string("  ") + e.name;
            name.resize(std::max<std::size_t>(name.size() + 2, 24), ' ');
            out += name + e.text + "\n";
        }
    };
    std::string out = std::string("usage: ") + kSynopsis + "\n\n" + "hexmire: " + kSummary + ".\n";
    // The description, wrapped at 80 columns.
    std::string line;
    for (std::size_t at = 0; at < std::char_traits<char>::length(kDescription);) {
        std::size_t end = std::string_view(kDescription).find(' ', at);
        if (end == std::string_view::npos) end = std::char_traits<char>::length(kDescription);
        const std::string word(kDescription + at, kDescription + end);
        if (!line.empty() && line.size() + 1 + word.size() > 80) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    out += line + "\n";
    section(out, "options", kOptions);
    section(out, "keys in the window", kKeys);
    section(out, "environment", kEnvironment);
    section(out, "files", kFiles);
    return out;
}

}  // namespace hexmire::usage
