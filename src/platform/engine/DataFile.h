#pragma once
// Game data files (JSON) read into a plain value tree, so game code needs no parser of its own.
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
    std::vector<DataValue> items;                             // arrays
    std::vector<DataMember> members;                         // objects, in file order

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

// False with a reason ("line 3, column 7: ...") when the text is not valid JSON.
bool parseData(std::string_view text, DataValue& out, std::string& error);
// Reads and parses a file; the error names what went wrong, not the file (callers add it).
bool loadDataFile(const std::filesystem::path& file, DataValue& out, std::string& error);

}  // namespace dl
