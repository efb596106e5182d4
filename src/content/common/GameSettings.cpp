/*
 * Fills a GameSettings from settings.json and then from NAME=VALUE lines, both through one table
 * of settings. A file is walked down to its leaves, whose dotted paths are looked up in the table;
 * a line is cut at its '=' and its text turned into a value of the type the table gives. Both ways
 * meet in store, which checks the type before the entry's own function checks and writes the
 * value. Overrides are applied after the file, so they win over it, and a later one wins over an
 * earlier one.
 */
#include "content/common/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/common/ContentPaths.h"
#include "platform/engine/DataFile.h"
#include "platform/engine/Log.h"
#include "platform/net/Transport.h"
#include "platform/ui/Browser.h"

namespace dl {

namespace {

// One setting: its name in the file and how a value is checked and stored.
struct Field {
    const char* name;
    DataValue::Type type;
    // Runs after the type has been checked, so it reads the matching member of the value straight
    // away. On refusal it returns false with the reason in the last argument and leaves the
    // settings as they were.
    std::function<bool(const DataValue&, GameSettings&, std::string&)> store;
};

bool seconds(const DataValue& v, float& to, std::string& why) {
    // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
    if (!(v.number >= 0 && v.number <= 60)) {
        why = "must be from 0 to 60 seconds";
        return false;
    }
    to = static_cast<float>(v.number);
    return true;
}

bool identifier(const DataValue& v, bool (*valid)(std::string_view), const char* rule, std::string& to,
                std::string& why) {
    if (!valid(v.string)) {
        why = rule;
        return false;
    }
    to = v.string;
    return true;
}

// The member pointer is captured by value, so the stored function stays usable after this call
// returns, and one body serves each link.
Field link(const char* name, std::string LinkSettings::*member) {
    return {name, DataValue::Type::String, [member](const DataValue& v, GameSettings& s, std::string& why) {
                if (!openableAddress(v.string)) {
                    why = "must be an http or https address without spaces";
                    return false;
                }
                s.links.*member = v.string;
                return true;
            }};
}

// An empty text passes, since it is short enough and holds no forbidden character. With max 16,
// "eu-west" is taken and "eu west" is refused for its space.
bool nameLike(const DataValue& v, std::size_t max, std::string& to, std::string& why) {
    const bool ok = v.string.size() <= max && v.string.find_first_not_of(
                                                  "abcdefghijklmnopqrstuvwxyz"
                                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") == std::string::npos;
    if (!ok) {
        why = "must be at most " + std::to_string(max) + " letters, digits, '.', '_' or '-'";
        return false;
    }
    to = v.string;
    return true;
}

const std::vector<Field>& fields() {
    // Built on the first call and unchanged afterwards, so the pointers that find hands out stay
    // good.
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
             // Either value is fine once store has checked the type, so there is no reason to
             // give.
             s.ads.failLoads = v.boolean;
             return true;
         }},
        {"online.chatGroupUrl", DataValue::Type::String,
         [](const DataValue& v, GameSettings& s, std::string& why) {
             if (!openableAddress(v.string)) {
                 why = "must be an http or https address without spaces";
                 return false;
             }
             s.online.chatGroupUrl = v.string;
             return true;
         }},
        {"ads.failDisplays", DataValue::Type::Bool,
         [](const DataValue& v, GameSettings& s, std::string&) {
             s.ads.failDisplays = v.boolean;
             return true;
         }},
        link("links.privacyPolicy", &LinkSettings::privacyPolicy),
        link("links.endUserTerms", &LinkSettings::endUserTerms),
        link("links.storeIos", &LinkSettings::storeIos),
        link("links.storeOther", &LinkSettings::storeOther),
        {"rooms.server", DataValue::Type::String,
         [](const DataValue& v, GameSettings& s, std::string& why) {
             std::string host;
             std::uint16_t port = 0;
             // The split is done just to check the text: host and port are dropped and the setting
             // keeps the whole string. Empty skips the check, because it is a valid choice here.
             if (!v.string.empty() && !net::splitHostPort(v.string, host, port)) {
                 why = "must be host:port with a port from 1 to 65535, or empty for the local service";
                 return false;
             }
             s.rooms.server = v.string;
             return true;
         }},
        {"rooms.appId", DataValue::Type::String,
         [](const DataValue& v, GameSettings& s, std::string& why) { return nameLike(v, 64, s.rooms.appId, why); }},
        {"rooms.region", DataValue::Type::String,
         [](const DataValue& v, GameSettings& s, std::string& why) { return nameLike(v, 16, s.rooms.region, why); }},
        {"rooms.localPort", DataValue::Type::Number,
         [](const DataValue& v, GameSettings& s, std::string& why) {
             // The range is tested before the cast, as converting a double too large for an int is
             // undefined. 5056.5 passes the range but differs from its truncated 5056, so it is
             // refused.
             if (!(v.number >= 1 && v.number <= 65535 && v.number == static_cast<int>(v.number))) {
                 why = "must be a whole number from 1 to 65535";
                 return false;
             }
             s.rooms.localPort = static_cast<std::uint16_t>(v.number);
             return true;
         }},
    };
    return all;
}

const char* typeName(DataValue::Type t) {
    switch (t) {
        case DataValue::Type::String: return "text";
        case DataValue::Type::Number: return "a number";
        case DataValue::Type::Bool: return "true or false";
        default: return "a value";
    }
}

// A wrong type stops here and the entry's function is not called. The error starts with the
// setting's full name, whichever check refused the value.
bool store(const Field& f, const DataValue& v, GameSettings& out, std::string& error) {
    std::string why;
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
    // Whatever is not an object counts as a leaf, lists included, and its path must be in the
    // table. For {"ads": {"loadSeconds": 5}} the path grows from "" to "ads" to "ads.loadSeconds",
    // which is then stored. An object without members sets nothing and passes.
    if (!v.isObject()) {
        const Field* f = find(path);
        if (!f) {
            error = path + ": is not a setting";
            return false;
        }
        return store(*f, v, out, error);
    }
    // Stops at the first refusal, with the members before it already written to out. The caller
    // therefore passes a copy.
    for (const DataMember& m : v.members)
        if (!walk(m.value, path.empty() ? m.key : path + "." + m.key, out, error)) return false;
    return true;
}

}  // namespace

bool readGameSettings(const std::filesystem::path& file, GameSettings& out, std::string& error) {
    DataValue root;
    if (!loadDataFile(file, root, error)) return false;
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
    // The first '=' divides the line, so a value may hold more of them: "a=b=c" gives the name "a"
    // and the value "b=c". Spaces are not trimmed, and a name with one beside the '=' is not
    // found.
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
    // The text is turned into the value a file would have held, so that store applies the same
    // checks to both sources.
    DataValue v;
    v.type = f->type;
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
        // The parser's own reason is dropped for one fixed message. The type is tested again
        // because text such as "true" can parse without being a number.
        if (!parseData(text, v, why) || !v.isNumber() || !std::isfinite(v.number)) {
            error = name + ": must be a number";
            return false;
        }
    }
    return store(*f, v, out, error);
}

// Refusals are logged and loading goes on, so the caller gets usable settings in every case. A
// refused file leaves the defaults of the structs, and a refused override does not keep the next
// ones from being applied.
GameSettings loadGameSettings(const std::vector<std::string>& overrides) {
    GameSettings s;
    const std::filesystem::path file = contentPath("settings.json");
    std::string error;
    if (!readGameSettings(file, s, error)) log::error(file.string() + ": " + error);
    for (const std::string& o : overrides)
        if (!applyGameSetting(o, s, error)) log::error("--setting: " + error);
    return s;
}

}  // namespace dl
