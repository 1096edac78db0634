#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hexmire {

enum class LogLevel { Info, Warning, Error };

// The diagnostic log. Lines go to stderr unless a sink is installed (tests capture them).
class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    static void Write(LogLevel level, const std::string& line);

    // Returns the previous sink; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    static int ErrorCount();
    static int WarningCount();
    static void ResetCounts();
    // Silences plain lines on stderr (the bot and CI runs would drown in them).
    static void SetQuietInfo(bool quiet);
};

// Collects log lines for the lifetime of the object; restores the old sink after.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    int Count(LogLevel level) const;
    bool Contains(const std::string& fragment) const;
    bool Contains(LogLevel level, const std::string& fragment) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace hexmire
