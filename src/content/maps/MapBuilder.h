#pragma once
// Maps as data. A map file (content/maps/<name>.json) describes its materials, a terrain grid
// shaped by a list of features (hills, ridges, noise, flats, tracks with berms) and painted by
// rules, pieces laid along a heading (whoops, kickers, tables, doubles, step-ups, stairs),
// props, a boundary wall, water, and its sky and fog. Static geometry is merged per material:
// one drawn mesh and one collider each, so a map draws in a few calls whatever it holds.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Node.h"

namespace dl {

struct DataValue;

// The map of a data file, rooted at a node named `name`; null when the file does not parse or
// check, with `error` "<file>: <field>: <reason>".
std::unique_ptr<Node> buildMap(const std::filesystem::path& file, const std::string& name, std::string& error);
// The same from a parsed tree; throws data::Invalid naming the field.
std::unique_ptr<Node> buildMapFrom(const DataValue& root, const std::string& name);

}  // namespace dl
