#pragma once
// Reading checked values out of a data file's value tree. Each reader throws Invalid naming the
// field and the reason, which the file's loader prefixes with the file's name.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/DataFile.h"
#include "platform/engine/Math.h"

namespace dl::data {

struct Invalid : std::runtime_error {
    Invalid(const std::string& field, const std::string& reason) : std::runtime_error(field + ": " + reason) {}
};

std::string fmt(double f);
std::string inQuotes(const std::string& s);
std::string listed(const std::vector<std::string>& names);

float number(const DataValue& v, const std::string& field, float min, float max);
int whole(const DataValue& v, const std::string& field, int min, int max);
// A list of `sizes` numbers (one allowed size for most fields, 3 or 4 for a colour).
std::vector<float> numbers(const DataValue& v, const std::string& field, std::initializer_list<std::size_t> sizes,
                           float min, float max);
Vec3 vec3(const DataValue& v, const std::string& field, float min, float max);
std::string text(const DataValue& v, const std::string& field);
bool flag(const DataValue& v, const std::string& field);
const DataValue& need(const DataValue& obj, const std::string& path, const std::string& key);
// Every member of an object must be one the reader knows: a misspelt field would otherwise be
// ignored and leave a value silently at its default.
void onlyKnown(const DataValue& obj, const std::string& path, const std::set<std::string>& known);

// A data file read whole by `read(root)`, which throws Invalid: what it read, or nullopt with
// `error` = "<file>: <field>: <reason>" when the file does not parse or check.
template <class Read>
auto readFile(const std::filesystem::path& file, std::string& error, Read&& read)
    -> std::optional<decltype(read(std::declval<const DataValue&>()))> {
    DataValue root;
    std::string why;
    if (!loadDataFile(file, root, why)) {
        error = file.string() + ": " + why;
        return std::nullopt;
    }
    try {
        return read(root);
    } catch (const Invalid& e) {
        error = file.string() + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace dl::data
