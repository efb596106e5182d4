/*
 * Fills a GameSettings from a data file and from NAME=VALUE lines, checking every value against
 * one table of known settings. A file is walked as a tree whose dotted paths are looked up in the
 * table, while a line is split at its equals sign and its text turned into the type the table asks
 * for. Both ways end in store(), which checks the type and then runs the entry's own check. A
 * refusal is a false return with one line of reason in `error`. loadGameSettings() applies the
 * file first and the overrides after it, so an override wins.
 */
#include "content/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/ContentPaths.h"
#include "platform/engine/DataFile.h"
#include "platform/engine/Log.h"

namespace dl {

namespace {

// One setting: its name in the file and how a value is checked and stored.
struct Field {
    // The full dotted path, compared exactly and with case by find().
    const char* name;
    DataValue::Type type;
    // Writes to the settings only once the value has passed. It reads the DataValue member for
    // `type` without looking at the type again, so it must be reached through store().
    std::function<bool(const DataValue&, GameSettings&, std::string&)> store;
};

bool seconds(const DataValue& v, float& to, std::string& why) {
    // Written as a negated range so that NaN is refused too: every comparison with NaN is false.
    // Both 0 and 60 are accepted, 60.5 is not.
    if (!(v.number >= 0 && v.number <= 60)) {
        why = "must be from 0 to 60 seconds";
        return false;
    }
    to = static_cast<float>(v.number);
    return true;
}

// `valid` is a plain function pointer and gives no reason of its own, so `rule` has to say in
// words what it checks.
bool identifier(const DataValue& v, bool (*valid)(std::string_view), const char* rule, std::string& to,
                std::string& why) {
    if (!valid(v.string)) {
        why = rule;
        return false;
    }
    to = v.string;
    return true;
}

bool webAddress(std::string_view s) {
    const bool scheme = s.starts_with("https://") || s.starts_with("http://");
    // Without "://" find() gives npos, and adding 3 wraps round to 2. That number is then never
    // used, because `scheme` is already false.
    const std::size_t host = s.find("://") + 3;
    return scheme && s.size() > host && s.size() <= 512 &&
           std::none_of(s.begin(), s.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

const std::vector<Field>& fields() {
    // Built on the first call and kept until the program ends, so the pointers find() hands out
    // stay valid. A new setting needs only an entry here to be known to both the file and the
    // overrides.
    static const std::vector<Field> all{
        {"ads.appKey", DataValue::Type::String,
         [](const DataValue& v, GameSettings& s, std::string& why) {
             return identifier(v, validAppKey, "must be 9 characters, digits and lowercase letters", s.ads.appKey, why);
         }},
        {"ads.rewardedUnitId", DataValue::Type::String,
         [](const DataValue& v, GameSettings& s, std::string& why) {
             return identifier(v, validUnitId, "must be 16 characters, digits and lowercase letters",
                               s.ads.rewardedUnitId, why);
         }},
        {"ads.loadSeconds", DataValue::Type::Number,
         [](const DataValue& v, GameSettings& s, std::string& why) { return seconds(v, s.ads.loadSeconds, why); }},
        {"ads.countdownSeconds", DataValue::Type::Number,
         [](const DataValue& v, GameSettings& s, std::string& why) { return seconds(v, s.ads.countdownSeconds, why); }},
        {"ads.failLoads", DataValue::Type::Bool,
         [](const DataValue& v, GameSettings& s, std::string&) {
             s.ads.failLoads = v.boolean;
             return true;
         }},
        {"online.chatGroupUrl", DataValue::Type::String,
         [](const DataValue& v, GameSettings& s, std::string& why) {
             return identifier(v, webAddress, "must be an http:// or https:// address without spaces",
                               s.online.chatGroupUrl, why);
         }},
        {"ads.failDisplays", DataValue::Type::Bool,
         [](const DataValue& v, GameSettings& s, std::string&) {
             s.ads.failDisplays = v.boolean;
             return true;
         }},
    };
    return all;
}

// Each phrase has to read on from "must be ", which store() puts before it.
const char* typeName(DataValue::Type t) {
    switch (t) {
    case DataValue::Type::String: return "text";
    case DataValue::Type::Number: return "a number";
    case DataValue::Type::Bool: return "true or false";
    default: return "a value";
    }
}

bool store(const Field& f, const DataValue& v, GameSettings& out, std::string& error) {
    std::string why;
    // The type comes first, as the entry's check would otherwise read a member the value never
    // filled. Text given for ads.loadSeconds ends as "ads.loadSeconds: must be a number".
    if (v.type != f.type) why = std::string("must be ") + typeName(f.type);
    else if (f.store(v, out, why)) return true;
    error = std::string(f.name) + ": " + why;
    return false;
}

const Field* find(std::string_view name) {
    for (const Field& f : fields())
        if (name == f.name) return &f;
    return nullptr;
}

// Every member of an object tree, as "a.b" paths.
bool walk(const DataValue& v, const std::string& path, GameSettings& out, std::string& error) {
    // Whatever is not an object counts as a leaf, arrays included; an array at a known path is
    // then refused by store() for its type.
    if (!v.isObject()) {
        const Field* f = find(path);
        if (!f) {
            error = path + ": is not a setting";
            return false;
        }
        return store(*f, v, out, error);
    }
    // {"ads": {"loadSeconds": 5}} goes from "" to "ads" to "ads.loadSeconds". The first refusal
    // ends the walk, and an empty object passes with nothing stored.
    for (const DataMember& m : v.members)
        if (!walk(m.value, path.empty() ? m.key : path + "." + m.key, out, error)) return false;
    return true;
}

}  // namespace

// Settings the file does not mention keep the value `out` came in with.
bool readGameSettings(const std::filesystem::path& file, GameSettings& out, std::string& error) {
    DataValue root;
    if (!loadDataFile(file, root, error)) return false;
    // walk() would take a bare value at the root for a setting with an empty name, so that case
    // gets its own message here.
    if (!root.isObject()) {
        error = "(file): must be an object";
        return false;
    }
    // All or nothing: a file refused halfway leaves no half of it behind.
    GameSettings read = out;
    if (!walk(root, "", read, error)) return false;
    out = read;
    return true;
}

bool applyGameSetting(std::string_view line, GameSettings& out, std::string& error) {
    // Only the first equals sign splits, so an address with a query such as "?a=b" stays whole.
    // Nothing is trimmed: a space before the sign becomes part of the name.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
        error = "expected NAME=VALUE";
        return false;
    }
    const std::string name(line.substr(0, eq));
    const std::string text(line.substr(eq + 1));
    const Field* f = find(name);
    if (!f) {
        error = name + ": is not a setting";
        return false;
    }
    DataValue v;
    v.type = f->type;
    // Text is taken as it stands, without quotes; quotes typed round it would become part of the
    // value.
    if (f->type == DataValue::Type::String) {
        v.string = text;
    } else if (f->type == DataValue::Type::Bool) {
        if (text != "true" && text != "false") {
            error = name + ": must be true or false";
            return false;
        }
        v.boolean = text == "true";
    } else {
        std::string why;
        // The parser's own reason is dropped for the plainer message below. Values that are not
        // finite are stopped here, before any range check.
        if (!parseData(text, v, why) || !v.isNumber() || !std::isfinite(v.number)) {
            error = name + ": must be a number";
            return false;
        }
    }
    return store(*f, v, out, error);
}

GameSettings loadGameSettings(const std::vector<std::string>& overrides) {
    GameSettings s;
    const std::filesystem::path file = contentPath("settings.json");
    std::string error;
    // A refused file leaves `s` at its defaults, and the overrides still apply. Each override
    // stands alone: a bad one is logged and skipped, and of two for the same setting the later
    // wins.
    if (!readGameSettings(file, s, error)) log::error(file.string() + ": " + error);
    for (const std::string& o : overrides)
        if (!applyGameSetting(o, s, error)) log::error("--setting: " + error);
    return s;
}

}  // namespace dl
