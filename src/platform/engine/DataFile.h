#pragma once
// Game data files (JSON) read into a plain value tree, so game code needs no parser of its own.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

struct DataMember;

struct DataValue {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<DataValue> items;     // arrays
    std::vector<DataMember> members;  // objects, in file order

    bool isNumber() const { return type == Type::Number; }
    bool isArray() const { return type == Type::Array; }
    bool isObject() const { return type == Type::Object; }
    // A member of an object; null when absent or when this is not an object.
    const DataValue* find(std::string_view key) const;
};

// A std::pair could not hold the still incomplete DataValue.
struct DataMember {
    std::string key;
    DataValue value;
};

// Far beyond any file the game ships, small enough that neither the reader nor the value tree
// (whose destruction recurses) can exhaust the stack or the memory.
inline constexpr int kDataMaxDepth = 32;
inline constexpr std::size_t kDataMaxBytes = 1u << 20;

// False when the text is not valid JSON or goes beyond the limits above; `error` is then
// "<field>: <reason>": the path of the value at fault ("body.mass", "steering.leanCurve[2]"), or
// "(file)" when the text as a whole is ("(file): line 3, column 7: syntax error ...").
bool parseData(std::string_view text, DataValue& out, std::string& error);
// Reads and parses a file; the error is as above and does not name the file (callers add it).
bool loadDataFile(const std::filesystem::path& file, DataValue& out, std::string& error);

}  // namespace dl
