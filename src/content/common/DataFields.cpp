/*
 * Checks values of a parsed data tree and hands them back as plain C++ types, throwing Invalid at
 * the first one that fails. The readers build on each other: whole and numbers go through number,
 * and vec3 goes through numbers, so the finite and range checks sit in one place. The field
 * argument is just the label an error carries; nothing is looked up by it.
 */
#include "content/common/DataFields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dl::data {

std::string fmt(double f) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", f);
    return b;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

float number(const DataValue& v, const std::string& field, float min, float max) {
    // The finite test has to come first: a NaN is neither below min nor above max, so it would
    // slip through the range check. Both limits are allowed values.
    if (!v.isNumber() || !std::isfinite(v.number)) throw Invalid(field, "must be a number");
    if (v.number < min || v.number > max)
        throw Invalid(field, "must be between " + fmt(min) + " and " + fmt(max) + ", is " + fmt(v.number));
    return float(v.number);
}

int whole(const DataValue& v, const std::string& field, int min, int max) {
    const float f = number(v, field, float(min), float(max));
    if (std::floor(f) != f) throw Invalid(field, "must be a whole number");
    return int(f);
}

std::vector<float> numbers(const DataValue& v, const std::string& field, std::initializer_list<std::size_t> sizes,
                           float min, float max) {
    if (!v.isArray() || std::find(sizes.begin(), sizes.end(), v.items.size()) == sizes.end()) {
        std::string counts;
        // For sizes {3, 4} this reads "3 or 4".
        for (auto s : sizes) counts += (counts.empty() ? "" : " or ") + std::to_string(s);
        throw Invalid(field, "must be a list of " + counts + " numbers");
    }
    std::vector<float> out;
    // Each element is checked under its own name, such as "color[1]", so the error points at the
    // number at fault.
    for (std::size_t i = 0; i < v.items.size(); ++i)
        out.push_back(number(v.items[i], field + "[" + std::to_string(i) + "]", min, max));
    return out;
}

Vec3 vec3(const DataValue& v, const std::string& field, float min, float max) {
    auto n = numbers(v, field, {3}, min, max);
    return {n[0], n[1], n[2]};
}

std::string text(const DataValue& v, const std::string& field) {
    if (v.type != DataValue::Type::String || v.string.empty()) throw Invalid(field, "must be a non-empty string");
    return v.string;
}

bool flag(const DataValue& v, const std::string& field) {
    if (v.type != DataValue::Type::Bool) throw Invalid(field, "must be true or false");
    return v.boolean;
}

const DataValue& need(const DataValue& obj, const std::string& path, const std::string& key) {
    // Hands back a reference into the tree, not a copy, so the tree has to outlive it.
    const DataValue* v = obj.find(key);
    if (!v) throw Invalid(path + "." + key, "missing");
    return *v;
}

void onlyKnown(const DataValue& obj, const std::string& path, const std::set<std::string>& known) {
    for (const auto& [key, value] : obj.members)
        if (!known.count(key)) throw Invalid(path + "." + key, "unknown field");
}

}  // namespace dl::data
