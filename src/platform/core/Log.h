#pragma once
// The engine log: info, warning and error lines, optionally naming an object.
// Lines go to standard error; a LogCapture collects them for tests.

#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;        // the message exactly as logged
    std::string objectName;  // name of the object the line names, or empty
};

class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    // Standard error output can be silenced (tests keep their output readable); captures
    // still see every line.
    static void SetEchoToStderr(bool echo);
    static bool EchoToStderr();
};

// Collects every line logged while it lives. Captures nest; each sees all lines.
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when some line of the given level has exactly this text.
    bool Contains(std::string_view text, LogLevel level) const;
    // True when some line of any level has exactly this text.
    bool Contains(std::string_view text) const;
    // True when some line contains this fragment.
    bool ContainsFragment(std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    bool previousEcho_;
};

}  // namespace tw
