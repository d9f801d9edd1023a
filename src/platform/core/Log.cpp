/*
 * Builds one LogLine per message, prints it while echo is on and copies it to each registered
 * capture. The level shortcuts all end in Write, which reads two process-wide statics: the capture
 * list and the echo flag. A capture joins the list when constructed and leaves it when destroyed,
 * so its scope bounds what it collects.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Object.h"

namespace tw {
namespace {

// Built on first call, so logging during another file's static initialisation still finds a usable
// list.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

bool& Echo() {
    static bool echo = true;
    return echo;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view text, const Object* context) {
    Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const Object* context) {
    Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const Object* context) {
    Write(LogLevel::Error, text, context);
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    // Text and name are copied, so a captured line outlives the caller's buffer and the object.
    LogLine line{level, std::string(text), context ? context->GetName() : std::string()};
    if (Echo()) {
        if (line.objectName.empty()) {
            std::fprintf(stderr, "[%s] %s\n", LevelTag(level), line.text.c_str());
        } else {
            std::fprintf(stderr, "[%s] %s (%s)\n", LevelTag(level), line.text.c_str(),
                         line.objectName.c_str());
        }
    }
    for (LogCapture* capture : Captures())
        capture->lines_.push_back(line);
}

void Log::SetEchoToStderr(bool echo) {
    Echo() = echo;
}
bool Log::EchoToStderr() {
    return Echo();
}

// The old flag is saved before it changes. Nested captures must end in reverse order: the outer
// saves true, the inner saves false, and unwinding restores false, then true.
LogCapture::LogCapture(bool echo) : previousEcho_(Log::EchoToStderr()) {
    Log::SetEchoToStderr(echo);
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    auto& all = Captures();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    Log::SetEchoToStderr(previousEcho_);
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text == text; });
}

// An empty fragment matches any line, but still gives false when nothing was captured.
bool LogCapture::ContainsFragment(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                             [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace tw
