/*
 * Turns text lines into calls on the game. The constructor registers the built-in commands and the
 * first state field, and other modules add theirs to the same tables. Run feeds lines to RunLine,
 * which splits off the command name, looks it up and turns an exception from the command into an
 * error line and exit code 2. Game time passes only through RunFrames, which calls the frame
 * function it was given and stops early on a quit or a stop signal.
 */
#include "headless/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <csignal>
#include <iostream>
#include <sstream>

#include "base/Bytes.h"
#include "base/Log.h"
#include "scene/Game.h"

namespace hexmire {

ScriptRunner::ScriptRunner(Game& game, FrameFn frame, std::ostream& out)
    : game_(game), frame_(std::move(frame)), out_(out), err_(&std::cerr) {
    AddCommand("wait", [this](const Args& a) {
        ExpectArgs(a, 1, 1, "wait SECONDS");
        const double s = ParseNumber(a[0], "seconds");
        if (s < 0) throw ScriptError("wait: seconds must not be negative");
        // Beyond this the frame count would not fit, and no script needs it.
        if (s > kMaxWaitSeconds)
            throw ScriptError("wait: at most " + std::to_string(static_cast<long>(kMaxWaitSeconds)) +
                              " seconds");
        // Rounds up to whole frames, so 0.01 s (0.6 of a frame) still runs one. The small
        // subtraction keeps rounding noise in the division from adding a frame: 0.5 s gives 30,
        // not 31.
        RunFrames(static_cast<long>(std::ceil(s / kStep - 1e-6)));
    });
    AddCommand("frames", [this](const Args& a) {
        ExpectArgs(a, 1, 1, "frames N");
        const int n = ParseInt(a[0], "frame count");
        if (n < 0) throw ScriptError("frames: count must not be negative");
        RunFrames(n);
    });
    AddCommand("state", [this](const Args& a) {
        ExpectArgs(a, 0, 0, "state");
        // A field that let raw bytes through still gives a line (they show as U+FFFD) instead of
        // ending the script before its save.
        out_ << State().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        out_.flush();
    });
    AddCommand("focus", [this](const Args& a) {
        ExpectArgs(a, 1, 1, "focus 0|1");
        if (a[0] != "0" && a[0] != "1") throw ScriptError("focus: expected 0 or 1");
        game_.Focus(a[0] == "1");
    });
    AddCommand("suspend", [this](const Args& a) {
        ExpectArgs(a, 0, 0, "suspend");
        game_.Suspend();
    });
    AddCommand("resume-app", [this](const Args& a) {
        ExpectArgs(a, 0, 0, "resume-app");
        game_.ResumeApp();
    });
    AddStateField([this](nlohmann::json& j) {
        const auto& clock = game_.GetEngine().GetClock();
        j["frame"] = clock.frameCount;
        j["time"] = std::round(clock.time * 1e6) / 1e6;
    });
}

void ScriptRunner::AddCommand(const std::string& name, Command command) {
    // A second command of the same name replaces the first. One named "quit" would never run, as
    // RunLine handles that word before the lookup.
    commands_[name] = std::move(command);
}
void ScriptRunner::AddStateField(StateField field) {
    stateFields_.push_back(std::move(field));
}

nlohmann::json ScriptRunner::State() const {
    nlohmann::json j = nlohmann::json::object();
    // Fields run in the order they were added, so a later one that sets the same key wins.
    for (auto& f : stateFields_) f(j);
    return j;
}

namespace {
// One flag for the whole process, of the type a signal handler may write; 0 means no stop was
// asked for.
volatile std::sig_atomic_t stopSignal = 0;
}  // namespace

void ScriptRunner::RequestStop(int signal) {
    stopSignal = signal;
}
int ScriptRunner::StopSignal() {
    return stopSignal;
}

std::string ScriptRunner::Echo(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // The byte at `cut` is the first one dropped. If a two-byte character fills bytes 79 and 80
    // and the limit is 80, the cut moves back to 79 and the character goes whole.
    std::size_t cut = limit;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

void ScriptRunner::RunFrames(long n) {
    for (long k = 0; k < n && !game_.QuitRequested() && !StopSignal(); ++k) frame_();
}

int ScriptRunner::ParseInt(const std::string& text, const char* what) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole word must be used up, so "12x" fails, as do an empty word and a value too large
    // for int.
    if (ec != std::errc() || p != text.data() + text.size())
        throw ScriptError(std::string("expected an integer ") + what + ", got '" + Echo(text) + "'");
    return v;
}

double ScriptRunner::ParseNumber(const std::string& text, const char* what) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars accepts "inf" and "nan". A NaN would pass both range checks of `wait` and reach
    // the cast to a frame count.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v))
        throw ScriptError(std::string("expected a number of ") + what + ", got '" + Echo(text) + "'");
    return v;
}

void ScriptRunner::ExpectArgs(const Args& args, std::size_t min, std::size_t max, const char* usage) {
    if (args.size() < min || args.size() > max) throw ScriptError(std::string("usage: ") + usage);
}

ScriptRunner::Status ScriptRunner::RunLine(const std::string& rawLine) {
    // Blank and comment lines count too, so the number in an error matches the script's own lines.
    ++lineNo_;
    std::string line = rawLine;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ss(line);
    std::string name;
    if (!(ss >> name)) return Status::Continue;
    Args args;
    for (std::string w; ss >> w;) args.push_back(w);
    if (name == "quit") {
        if (!args.empty()) {
            *err_ << "error: line " << lineNo_ << ": usage: quit\n";
            exitCode_ = 2;
            return Status::Error;
        }
        game_.Quit();
        quit_ = true;
        exitCode_ = 0;
        return Status::Quit;
    }
    auto it = commands_.find(name);
    try {
        if (it == commands_.end()) throw ScriptError("unknown command '" + Echo(name) + "'");
        it->second(args);
    } catch (const std::exception& e) {
        std::string message = e.what();
        if (message.size() > 4 * kMaxEcho) message = Echo(message, 4 * kMaxEcho);
        *err_ << "error: line " << lineNo_ << ": " << PrintableBytes(message) << "\n";
        exitCode_ = 2;
        return Status::Error;
    }
    // The game may have quit while the command ran its frames; the script then ends here and
    // leaves the exit code as it was.
    if (game_.QuitRequested()) {
        quit_ = true;
        return Status::Quit;
    }
    return Status::Continue;
}

int ScriptRunner::Run(std::istream& in) {
    for (std::string line; !StopSignal() && std::getline(in, line);) {
        Status s = RunLine(line);
        if (s != Status::Continue) return exitCode_;
    }
    // Reached at the end of the input and also after a stop signal; `quit_` stays false in both
    // cases.
    return 0;
}

}  // namespace hexmire
