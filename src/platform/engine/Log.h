#pragma once
// The engine's log: info, warning and error lines to stderr and, once a file is set, to the log
// file in the user's data directory. Process-wide, like the terminal it writes to.
#include <functional>
#include <string>
#include <string_view>

namespace dl::log {

enum class Level { Info, Warning, Error };

// Safe from any thread. Sinks get the line after stderr and the file, outside the log's lock.
void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);
void write(Level level, std::string_view message);

// Appends to this file from now on (created with its folder if missing). Empty path: stop.
bool setFile(const std::string& path);
// Lines at this level and above reach stderr (default Info). The file always gets everything.
void setConsoleLevel(Level level);

// A listener sees every line (tests capture the log with it). Returns an id for removeSink.
using Sink = std::function<void(Level, std::string_view)>;
int addSink(Sink sink);
void removeSink(int id);

// Collects the lines logged while it lives; handy in tests.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    // Every captured line, each ending in '\n'.
    const std::string& text() const { return text_; }
    bool contains(std::string_view s) const { return text_.find(s) != std::string::npos; }
    int lines() const { return lines_; }

private:
    int id_;
    std::string text_;
    int lines_ = 0;
};

}  // namespace dl::log
