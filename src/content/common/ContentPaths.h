#pragma once
// Where the game's data files live: $DIRTLINE_CONTENT, else a content/ folder next to or above
// the executable, else the source tree's content/ compiled in.
#include <filesystem>
#include <string>

namespace dl {

std::filesystem::path contentDir();
// A file under the content folder, e.g. contentPath("vehicles/smx.json").
std::filesystem::path contentPath(const std::string& relative);

}  // namespace dl
