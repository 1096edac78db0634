/*
 * Sends log lines to the installed sink, or to stderr when there is none, and keeps process-wide
 * counts of warnings and errors. The three named calls all funnel into Write, which counts first
 * and then delivers. LogCapture swaps itself in as the sink and puts the earlier one back when it
 * ends, so nested captures must end in reverse order.
 */
#include "base/Log.h"

#include <cstdio>

#include "base/Bytes.h"

namespace hexmire {
namespace {
Log::Sink g_sink;
int g_errors = 0;
int g_warnings = 0;
bool g_quietInfo = false;
}  // namespace

void Log::Info(const std::string& line) {
    Write(LogLevel::Info, line);
}
void Log::Warning(const std::string& line) {
    Write(LogLevel::Warning, line);
}
void Log::Error(const std::string& line) {
    Write(LogLevel::Error, line);
}

void Log::Write(LogLevel level, const std::string& line) {
    // Counting comes before the sink check, so captured lines raise the counts too.
    if (level == LogLevel::Error) ++g_errors;
    if (level == LogLevel::Warning) ++g_warnings;
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    // Quiet mode affects stderr alone: a sink has already received the line by now.
    if (level == LogLevel::Info && g_quietInfo) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // Lines name paths, which are bytes: the reader of standard error gets UTF-8 all the same.
    std::fprintf(stderr, "%s%s\n", prefix, PrintableBytes(line).c_str());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

int Log::ErrorCount() {
    return g_errors;
}
int Log::WarningCount() {
    return g_warnings;
}
void Log::ResetCounts() {
    g_errors = g_warnings = 0;
}
void Log::SetQuietInfo(bool quiet) {
    g_quietInfo = quiet;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so it must not outlive the capture.
    previous_ = Log::SetSink([this](LogLevel level, const std::string& text) {
        lines_.push_back({level, text});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level ? 1 : 0;
    return n;
}

bool LogCapture::Contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace hexmire
