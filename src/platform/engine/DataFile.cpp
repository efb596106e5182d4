/*
 * Turns JSON text into a DataValue tree within limits on size and nesting. loadDataFile collects
 * the bytes and passes them to parseData, which lets the JSON library send its events to
 * TreeBuilder. The builder keeps a stack of unfinished objects and arrays, and each finished value
 * moves into its parent, or into the root once the stack is empty. A callback that returns false
 * ends the parse, and the message it left becomes the caller's error.
 */
#include "platform/engine/DataFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <unordered_set>

#include <nlohmann/json.hpp>

namespace dl {

namespace {

using Json = nlohmann::json;

// Builds the value tree straight from the parser's events: no intermediate document, no
// recursion, and every refusal knows the path of the value it met.
class TreeBuilder : public nlohmann::json_sax<Json> {
public:
    explicit TreeBuilder(DataValue& root) : root_(root) {}
    std::string error;

    bool null() override { return put(DataValue{}); }
    bool boolean(bool b) override {
        DataValue v;
        v.type = DataValue::Type::Bool;
        v.boolean = b;
        return put(std::move(v));
    }
    // Numbers are all kept as double, so integers beyond 2^53 may be rounded.
    bool number_integer(number_integer_t n) override { return number(static_cast<double>(n)); }
    bool number_unsigned(number_unsigned_t n) override { return number(static_cast<double>(n)); }
    bool number_float(number_float_t n, const string_t&) override { return number(n); }
    bool string(string_t& s) override {
        DataValue v;
        v.type = DataValue::Type::String;
        v.string = std::move(s);
        return put(std::move(v));
    }
    bool binary(binary_t&) override { return fail(path(), "binary values are not data"); }

    bool start_object(std::size_t) override { return open(DataValue::Type::Object); }
    bool key(string_t& k) override {
        // Keys arrive only inside an object, so the innermost level is one and its key set exists.
        Level& l = open_.back();
        // The set takes a copy, which leaves k intact for the moves below. Without this check both
        // members would be stored and find would only ever return the first.
        if (!l.keys->insert(k).second) {
            // Set before failing, so that path() names the repeated key and not the member read
            // before it.
            l.key = std::move(k);
            return fail(path(), "appears twice");
        }
        l.key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(DataValue::Type::Array); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) override {
        // 406 is the library's number overflow, as for 1e999. The text is well formed, so the
        // error names the value's path instead of a position in the file.
        if (e.id == 406)
            return fail(path(),
                        "the number " + (token.size() > 40 ? token.substr(0, 40) + "..." : token) + " is too large");
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag.
        std::string what = e.what();
        if (const auto end = what.find("] "); what.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
            what.erase(0, end + 2);
        if (what.rfind("parse error at ", 0) == 0) what.erase(0, 15);
        // The message quotes the bytes it met, which may be anything.
        for (char& c : what)
            if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        return fail("(file)", what);
    }

private:
    // One object or array whose end has not been met yet. It joins its parent only when closed.
    struct Level {
        DataValue value;
        std::string key;                                        // objects: the member being read
        // Allocated for objects alone, so arrays carry just a null pointer. The set spares a scan
        // of all members for each new key.
        std::unique_ptr<std::unordered_set<std::string>> keys;  // objects: the keys met so far
    };

    bool number(double n) {
        DataValue v;
        v.type = DataValue::Type::Number;
        v.number = n;
        return put(std::move(v));
    }
    // Every finished value passes through here, scalar or container. In an object it takes the
    // name that key() stored last.
    bool put(DataValue v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return true;
        }
        Level& l = open_.back();
        if (l.value.type == DataValue::Type::Array) l.value.items.push_back(std::move(v));
        else l.value.members.push_back({l.key, std::move(v)});
        return true;
    }
    bool open(DataValue::Type type) {
        // Tested before the push: 32 levels may be open at once and the 33rd is refused, with the
        // path of the value that would have opened it.
        if (open_.size() >= static_cast<std::size_t>(kDataMaxDepth))
            return fail(path(), "nested deeper than " + std::to_string(kDataMaxDepth) + " levels");
        Level l;
        l.value.type = type;
        if (type == DataValue::Type::Object) l.keys = std::make_unique<std::unordered_set<std::string>>();
        open_.push_back(std::move(l));
        return true;
    }
    bool close() {
        // The value is moved out first because pop_back destroys its level, and put must then find
        // the parent at the back of the stack.
        DataValue v = std::move(open_.back().value);
        open_.pop_back();
        return put(std::move(v));
    }
    // Where the parser is: "engine.accelerationCurve[2]", or "(file)" at the top.
    std::string path() const {
        std::string p;
        for (const Level& l : open_) {
            if (l.value.type == DataValue::Type::Array) {
                p += '[';
                // The item being read is not in the list yet, so the count is its index: with two
                // items stored, an error in the third reads "[2]". This also holds while that item
                // is itself an open container.
                p += std::to_string(l.value.items.size());
                p += ']';
            } else {
                if (!p.empty()) p += '.';
                // A key may hold any character; the error stays one line.
                for (const char c : l.key) p += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
            }
        }
        return p.empty() ? "(file)" : p;
    }
    bool fail(const std::string& field, const std::string& reason) {
        error = field + ": " + reason;
        return false;
    }

    DataValue& root_;
    std::vector<Level> open_;
};

std::string tooLarge(std::uintmax_t bytes) {
    return "(file): " + std::to_string(bytes) + " bytes, more than the " + std::to_string(kDataMaxBytes) +
           " a data file may have";
}

}  // namespace

const DataValue* DataValue::find(std::string_view key) const {
    if (type != Type::Object) return nullptr;
    // A linear search in file order. Parsed objects have unique keys, but in a tree built by hand
    // the first match wins.
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

bool parseData(std::string_view text, DataValue& out, std::string& error) {
    if (text.size() > kDataMaxBytes) {
        error = tooLarge(text.size());
        return false;
    }
    // Built apart from `out`, so a failed parse leaves the caller's value as it was.
    DataValue root;
    TreeBuilder builder(root);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!ok) {
        error = builder.error.empty() ? "(file): not valid JSON" : builder.error;
        return false;
    }
    out = std::move(root);
    return true;
}

bool loadDataFile(const std::filesystem::path& file, DataValue& out, std::string& error) {
    std::error_code ec;
    // Opening a directory as a stream succeeds on some systems and fails only on reading, so it is
    // refused here with a clear reason. The error_code overload does not throw; a missing file
    // passes on to the open below, which reports it.
    if (std::filesystem::is_directory(file, ec)) {
        error = "(file): is a directory, not a data file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = std::string("(file): cannot be opened (") + std::strerror(errno) + ")";
        return false;
    }
    // Refuse an oversized file before reading it all in.
    const auto size = std::filesystem::file_size(file, ec);
    // When the size cannot be told, as for a pipe, reading goes ahead and the check in the loop
    // sets the limit.
    if (!ec && size > kDataMaxBytes) {
        error = tooLarge(size);
        return false;
    }
    std::string text;
    char chunk[8192];
    // The last, short read sets the stream's fail state but still delivers bytes, which gcount
    // catches. A file of 10000 bytes comes as 8192, then 1808, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Stops at most one chunk past the limit; parseData then refuses the text for its size.
        if (text.size() > kDataMaxBytes) break;  // grew while read, or not a regular file
    }
    // Reaching the end sets only eof and fail, so bad means a real read error, and a partial text
    // is not parsed.
    if (in.bad()) {
        error = "(file): could not be read";
        return false;
    }
    return parseData(text, out, error);
}

}  // namespace dl
