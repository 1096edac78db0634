// Writes a manual page from the text `hexmire --help` prints (app/Usage.h):
//   make_manpage VERSION OUTFILE [hexmire|hexmire-headless]   (hexmire when not given)
#include <cctype>
#include <fstream>
#include <iostream>
#include <string>

#include "Usage.h"

namespace {

// Roff: backslashes and hyphens escaped, and no line may start with a control character.
std::string Roff(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// How an entry's name is set: as it is, bold, or a bold option with its argument in italics.
enum class Name { Plain, Bold, Option };

// `headless`: the page of hexmire-headless, which leaves out what only the window has.
template <typename Entries>
void Section(std::ostream& out, const char* title, const Entries& entries, Name style, bool headless) {
    out << ".SH " << title << "\n";
    for (const hexmire::usage::Entry& e : entries) {
        if (headless && e.windowOnly) continue;
        out << ".TP\n";
        const std::string name = e.name;
        const auto space = name.find(' ');
        if (style == Name::Option && space != std::string::npos)
            out << ".BI \"" << Roff(name.substr(0, space)) << " \" " << Roff(name.substr(space + 1)) << "\n";
        else
            out << (style == Name::Plain ? "" : ".B ") << Roff(name) << "\n";
        out << Roff(e.text) << "\n";
    }
}

void Lines(std::ostream& out, const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        out << Roff(text.substr(start, end == std::string::npos ? std::string::npos : end - start)) << "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string page = argc == 4 ? argv[3] : "hexmire";
    if ((argc != 3 && argc != 4) || (page != "hexmire" && page != "hexmire-headless")) {
        std::cerr << "usage: make_manpage VERSION OUTFILE [hexmire|hexmire-headless]\n";
        return 2;
    }
    namespace u = hexmire::usage;
    const bool headless = page == "hexmire-headless";
    std::string title = page;
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::ofstream out(argv[2], std::ios::trunc);
    out << ".TH " << Roff(title) << " 6 \"\" \"hexmire " << argv[1] << "\" \"Games\"\n";
    out << ".SH NAME\n"
        << Roff(page) << " \\- " << Roff(headless ? u::kHeadlessSummary : u::kSummary) << "\n";
    out << ".SH SYNOPSIS\n.nf\n";
    Lines(out, headless ? u::kHeadlessSynopsis : u::kSynopsis);
    out << ".fi\n.SH DESCRIPTION\n" << Roff(headless ? u::kHeadlessDescription : u::kDescription) << "\n";
    Section(out, "OPTIONS", u::kOptions, Name::Option, headless);
    if (!headless) Section(out, "KEYS", u::kKeys, Name::Bold, headless);
    Section(out, "ENVIRONMENT", u::kEnvironment, Name::Bold, headless);
    Section(out, "FILES", u::kFiles, Name::Plain, headless);
    if (headless) Section(out, "EXIT STATUS", u::kExitStatus, Name::Bold, headless);
    out << ".SH SEE ALSO\n" << (headless ? "\\fBhexmire\\fP(6)" : "\\fBhexmire\\-headless\\fP(6)") << "\n";
    out.close();
    if (!out) {
        std::cerr << "error: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
