#pragma once
// The stunt score's points and rules, read from content/stunts.json and checked at load.
#include <filesystem>
#include <optional>
#include <string>

#include "vehicle/StuntTally.h"

namespace dl {

// On failure: nullopt and `error` = "<file>: <field>: <reason>".
std::optional<StuntValues> loadStuntValues(const std::filesystem::path& file, std::string& error);
// contentPath("stunts.json"), read afresh: a ride reads it once, as it starts.
std::optional<StuntValues> loadStuntValues(std::string& error);

}  // namespace dl
