/*
 * Sends each message to stderr, the open log file and the registered sinks. Settings, file and
 * sinks live in one shared State behind a mutex. The write function does its own output under that
 * lock but calls the sinks after releasing it.
 */
#include "platform/engine/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace dl::log {
namespace {
struct State {
    std::mutex mutex;
    std::ofstream file;
    Level consoleLevel = Level::Info;
    std::map<int, Sink> sinks;
    int nextId = 1;
};
// Built on first use, so logging works even from the constructors of other static objects.
State& state() {
    static State s;
    return s;
}
const char* levelName(Level l) {
    switch (l) {
        case Level::Info: return "info";
        case Level::Warning: return "warning";
        case Level::Error: return "error";
    }
    return "info";
}
}  // namespace

void write(Level level, std::string_view message) {
    State& s = state();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        // The message need not end in a null byte, so its length is passed as the precision.
        if (level >= s.consoleLevel)
            std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(message.size()), message.data());
        if (s.file.is_open()) {
            const std::time_t now = std::time(nullptr);
            char stamp[32];
            std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
            s.file << stamp << " [" << levelName(level) << "] " << message << '\n';
            // Flushed after every line so that the last messages survive a crash.
            s.file.flush();
        }
        // Sinks run from a copy without the lock; the mutex is not recursive, so a sink that logs
        // or removes itself would otherwise deadlock.
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

void info(std::string_view m) { write(Level::Info, m); }
void warning(std::string_view m) { write(Level::Warning, m); }
void error(std::string_view m) { write(Level::Error, m); }

bool setFile(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // The old file is closed first, so if the new one cannot be opened, no file is written until a
    // later call succeeds.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return true;
    std::error_code ec;
    const auto dir = std::filesystem::path(path).parent_path();
    // A failure here is not reported itself; it shows when the open below fails.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void setConsoleLevel(Level level) {
    std::lock_guard lock(state().mutex);
    state().consoleLevel = level;
}

int addSink(Sink sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Ids count up from 1 and are not reused after removal.
    const int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void removeSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

Capture::Capture() {
    // The sink holds this object's address, which is why Capture cannot be copied and its
    // destructor removes the sink.
    id_ = addSink([this](Level, std::string_view m) {
        text_.append(m);
        text_.push_back('\n');
        ++lines_;
    });
}
Capture::~Capture() { removeSink(id_); }

}  // namespace dl::log
