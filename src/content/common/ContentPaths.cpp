/*
 * Finds the content folder by trying the environment variable, then the folders from the
 * executable upwards, then a fixed fallback. The search runs again on each call.
 */
#include "content/common/ContentPaths.h"

#include <cstdlib>
#include <system_error>

namespace dl {

namespace {
bool isContentDir(const std::filesystem::path& p) {
    // With the error_code overload an unreadable folder counts as no match and doesn't throw.
    std::error_code ec;
    return std::filesystem::is_directory(p / "vehicles", ec);
}
}  // namespace

std::filesystem::path contentDir() {
    // An empty variable counts as unset; any other value is returned without checking the folder.
    if (const char* env = std::getenv("DIRTLINE_CONTENT"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // build/bin/tool → build/bin, build, the source root, …
        for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (isContentDir(dir / "content")) return dir / "content";
            // The parent of "/" is "/" itself, so without this the loop would never end.
            if (dir == dir.root_path()) break;
        }
    }
#ifdef DIRTLINE_SOURCE_DIR
    return std::filesystem::path(DIRTLINE_SOURCE_DIR) / "content";
#else
    return "content";
#endif
}

std::filesystem::path contentPath(const std::string& relative) { return contentDir() / relative; }

}  // namespace dl
