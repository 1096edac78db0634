// Writes the manual page hexmire.6 from the text `hexmire --help` prints (app/Usage.h).
//   make_manpage VERSION OUTFILE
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

template <typename Entries>
void Section(std::ostream& out, const char* title, const Entries& entries, Name style) {
    out << ".SH " << title << "\n";
    for (const hexmire::usage::Entry& e : entries) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_manpage VERSION OUTFILE\n";
        return 2;
    }
    namespace u = hexmire::usage;
    std::ofstream out(argv[2], std::ios::trunc);
    out << ".TH HEXMIRE 6 \"\" \"hexmire " << argv[1] << "\" \"Games\"\n";
    out << ".SH NAME\nhexmire \\- " << Roff(u::kSummary) << "\n";
    out << ".SH SYNOPSIS\n.nf\n";
    const std::string synopsis = u::kSynopsis;
    std::size_t start = 0;
    while (start <= synopsis.size()) {
        const auto end = synopsis.find('\n', start);
        out << Roff(synopsis.substr(start, end == std::string::npos ? std::string::npos : end - start))
            << "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    out << ".fi\n.SH DESCRIPTION\n" << Roff(u::kDescription) << "\n";
    Section(out, "OPTIONS", u::kOptions, Name::Option);
    Section(out, "KEYS", u::kKeys, Name::Bold);
    Section(out, "ENVIRONMENT", u::kEnvironment, Name::Bold);
    Section(out, "FILES", u::kFiles, Name::Plain);
    out.close();
    if (!out) {
        std::cerr << "error: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
