#include "platform/engine/DataFile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace dl {

namespace {
template <class J>
DataValue convert(const J& j) {
    DataValue v;
    switch (j.type()) {
    case J::value_t::boolean: v.type = DataValue::Type::Bool; v.boolean = j.template get<bool>(); break;
    case J::value_t::number_integer:
    case J::value_t::number_unsigned:
    case J::value_t::number_float: v.type = DataValue::Type::Number; v.number = j.template get<double>(); break;
    case J::value_t::string: v.type = DataValue::Type::String; v.string = j.template get<std::string>(); break;
    case J::value_t::array:
        v.type = DataValue::Type::Array;
        for (const auto& e : j) v.items.push_back(convert(e));
        break;
    case J::value_t::object:
        v.type = DataValue::Type::Object;
        for (auto it = j.begin(); it != j.end(); ++it) v.members.push_back({it.key(), convert(it.value())});
        break;
    default: break;
    }
    return v;
}
}  // namespace

const DataValue* DataValue::find(std::string_view key) const {
    if (type != Type::Object) return nullptr;
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

bool parseData(std::string_view text, DataValue& out, std::string& error) {
    try {
        // Members keep the file's order so messages and dumps follow it.
        out = convert(nlohmann::ordered_json::parse(text.begin(), text.end()));
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        error = e.what();
        return false;
    }
}

bool loadDataFile(const std::filesystem::path& file, DataValue& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be opened";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseData(text.str(), out, error);
}

}  // namespace dl
