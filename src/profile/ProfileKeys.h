#pragma once
// Every key the game keeps in the profile store, with its type and the default its readers pass.
// Game code reads and writes the profile only through these constants:
//
//   const std::string kind = profile::keys::numbie.get(world().profile());
//   profile::keys::numgem.set(world().profile(), balance + 1);
//
// The literals are stored in players' profiles and must never change. A key always holds one
// type. Where readers of one key pass different defaults, each default has its own constant
// naming who reads with it; all of them share the literal.
#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/ProfileStore.h"
#include "profile/VehicleKinds.h"

namespace dl::profile {

enum class KeyType { Int, Float, String };

// A key, its value type and the default one reader passes. Value is what get() returns; Arg is
// what default and set() take.
template <class Value, class Arg = Value>
struct Key {
    std::string_view name;
    Arg def;

    static constexpr KeyType type = std::is_same_v<Value, int>     ? KeyType::Int
                                    : std::is_same_v<Value, float> ? KeyType::Float
                                                                   : KeyType::String;
    Value get(const ProfileStore& s) const {
        if constexpr (type == KeyType::Int) return s.getInt(name, def);
        else if constexpr (type == KeyType::Float) return s.getFloat(name, def);
        else return s.getString(name, def);
    }
    void set(ProfileStore& s, Arg v) const {
        if constexpr (type == KeyType::Int) s.setInt(name, v);
        else if constexpr (type == KeyType::Float) s.setFloat(name, v);
        else s.setString(name, v);
    }
    bool has(const ProfileStore& s) const { return s.hasKey(name); }
    // Stores the default when absent, then reads.
    Value ensure(ProfileStore& s) const {
        if (!has(s)) set(s, def);
        return get(s);
    }
};

using IntKey = Key<int>;
using FloatKey = Key<float>;
using StringKey = Key<std::string, std::string_view>;

// Keys that come one per map and vehicle kind: the prefix, the map's number and the kind's caption
// make the literal ("bestlap5SMX", "bestlap9PIT BIKE"). Each holds one type, as a Key does.
template <class Value>
struct KeyFamily {
    std::string_view prefix;
    Value def;

    static constexpr KeyType type = Key<Value>::type;
    std::string name(int map, std::string_view kind) const {
        return std::string(prefix) + std::to_string(map) + std::string(kind);
    }
    // The family's key for one map and kind; it holds the name it reads.
    struct Member {
        std::string name;
        Value def;
        Value get(const ProfileStore& s) const { return Key<Value>{name, def}.get(s); }
        void set(ProfileStore& s, Value v) const { Key<Value>{name, def}.set(s, v); }
        bool has(const ProfileStore& s) const { return s.hasKey(name); }
    };
    Member at(int map, std::string_view kind) const { return {name(map, kind), def}; }
};

namespace keys {

// --- Tickets and unlocks. An unlock flag is 0 until its offer is bought, then 1 for good. ---
inline constexpr IntKey numgem{"numgem", 0};        // ticket balance, never below 0
inline constexpr IntKey rr{"rr", 0};                // joining a random room
inline constexpr IntKey newmods{"newmods", 0};      // vehicle kinds kinds::dax, eBike, supermoto
inline constexpr IntKey newmods2{"newmods2", 0};    // vehicle kinds kinds::mxe1 to mxe6
inline constexpr IntKey kart{"kart", 0};            // vehicle kind kinds::kart
inline constexpr IntKey helmetmod{"helmetmod", 0};  // helmet "ROX", helmet index 9
inline constexpr IntKey alltricks{"alltricks", 0};  // trick buttons B and C
inline constexpr IntKey map1{"map1", 0};            // the fourth map of the list
inline constexpr IntKey map2{"map2", 0};            // maps five to nine of the list

// --- Vehicle and appearance. Indices are zero-based dropdown positions. ---
inline constexpr StringKey numbie{"numbie", kinds::smx};  // vehicle kind: one of the 18 in kinds::all
inline constexpr IntKey numcol{"numcol", 0};              // dirt-bike paint 0-6; 6 is the custom rv/gv/bv
// Custom dirt-bike colour, 0..1 each. The appliers and the room record read 0 when unset.
inline constexpr FloatKey rv{"rv", 0.0f};
inline constexpr FloatKey gv{"gv", 0.0f};
inline constexpr FloatKey bv{"bv", 0.0f};
// ...the colour picker's sliders start from these instead.
inline constexpr FloatKey rvPicker{"rv", 1.0f};
inline constexpr FloatKey gvPicker{"gv", 0.0f};
inline constexpr FloatKey bvPicker{"bv", 0.5f};
inline constexpr IntKey numtire{"numtire", 0};  // 0 motocross, 1 supermoto
inline constexpr IntKey hnumcol{"hnumcol", 0};  // helmet 0-8 named colours, 9 "ROX" in rvh/gvh/bvh
// Custom helmet colour, 0..1 each. The appliers and the room record read 0 when unset.
inline constexpr FloatKey rvh{"rvh", 0.0f};
inline constexpr FloatKey gvh{"gvh", 0.0f};
inline constexpr FloatKey bvh{"bvh", 0.0f};
// ...the helmet colour picker's sliders start from these instead.
inline constexpr FloatKey rvhPicker{"rvh", 0.0f};
inline constexpr FloatKey gvhPicker{"gvh", 1.0f};
inline constexpr FloatKey bvhPicker{"bvh", 0.7f};
inline constexpr IntKey hnumcolgss{"hnumcolgss", 0};  // goggles colour 0-2
inline constexpr IntKey glovnum{"glovnum", 0};        // 0 none, 1 black, 2 white
inline constexpr IntKey kartcolor{"kartcolor", 0};    // kart body 0-3
inline constexpr IntKey kartmotor{"kartmotor", 0};    // kart motor level 0-2
inline constexpr IntKey pbnum{"pbnum", 0};            // pit bike 0-4
inline constexpr IntKey quanum{"quanum", 0};          // quad 0-6
inline constexpr IntKey scutcnu{"scutcnu", 0};        // scooter 0-6
inline constexpr IntKey sportnum{"sportnum", 0};      // sport bike 0-6
inline constexpr IntKey stconum{"stconum", 0};        // stunt bike frame and rims 0-7
inline constexpr IntKey stconumpl{"stconumpl", 0};    // stunt bike plastics 0-7

// --- Rider identity and tricks. ---
// Player name. Its reader tests has() first and makes one up when absent.
inline constexpr StringKey username{"username", ""};
inline constexpr IntKey naco{"naco", 0};  // name colour 0-6
// The pose on trick buttons A, B, C: 0 first, 1 second, 2 third.
inline constexpr IntKey truco1{"truco1", 0};
inline constexpr IntKey truco2{"truco2", 1};
inline constexpr IntKey truco3{"truco3", 2};

// --- Flow, maps and settings. ---
inline constexpr IntKey modo{"modo", 0};                   // 0 offline, 1 online
inline constexpr IntKey mapacode{"mapacode", 0};           // 1-4 offline and online maps, 5-9 offline tracks
inline constexpr StringKey onlinemap{"onlinemap", "0.1"};  // selected map name: the matchmaking pool
inline constexpr IntKey numctrl{"numctrl", 0};             // 0 steering buttons, 1 joystick
inline constexpr IntKey numswfps{"numswfps", 0};           // frame-rate counter 0 hidden, 1 shown
inline constexpr IntKey numcalidad{"numcalidad", 2};       // graphics quality level
// Master volume 0..1. Read with ensure(): stored as 1 when absent, then read.
inline constexpr FloatKey musicVolume{"musicVolume", 1.0f};
inline constexpr IntKey numstroke{"numstroke", 0};  // engine sound 0 four-stroke, 1 two-stroke

// --- Desktop settings. ---
// The player's own keys and pad buttons: only the controls changed from the game's table, as
// "throttle=T,W|RB;brake=Down,S|LB" (platform/ui/Rebinding.h). One value, so a swap that
// changes two controls is stored whole or not at all.
inline constexpr StringKey binds{"binds", ""};
// The window: 0 a window, 1 fullscreen, and the window's size in pixels. Each absent until the
// player chooses; then a start applies them unless its command line says otherwise.
inline constexpr IntKey fullscreen{"fullscreen", 0};
inline constexpr IntKey winw{"winw", 0};
inline constexpr IntKey winh{"winh", 0};
// Under the master volume, 0..1 each: the engines, the other sound effects, the menus' sounds.
inline constexpr FloatKey volengine{"volengine", 1.0f};
inline constexpr FloatKey voleffects{"voleffects", 1.0f};
inline constexpr FloatKey volui{"volui", 1.0f};
// 1: on a circuit, the best lap of the map and kind rides beside the player as a ghost; 0: not.
inline constexpr IntKey ghoston{"ghoston", 1};
// --- Stunt score bests. ---
// The best score of one open map ("mapacode" 1-4, the maps ridden offline and online) on one
// vehicle kind, 0 until a ride there scores: "best" + map + "." + caption, as "best4.PIT BIKE".
inline constexpr std::string_view bestPrefix = "best";
inline constexpr int bestFirstMap = 1, bestLastMap = 4;
// --- Laps. ---
// The best lap of a circuit on a vehicle kind, in seconds; 0 before the first full lap.
inline constexpr KeyFamily<float> bestlap{"bestlap", 0.0f};

}  // namespace keys

// A key whose literal is made from its family's pattern (the bests); an empty name is no key.
struct FamilyIntKey {
    std::string name;
    int def = 0;

    int get(const ProfileStore& s) const { return s.getInt(name, def); }
    void set(ProfileStore& s, int v) const { s.setInt(name, v); }
    explicit operator bool() const { return !name.empty(); }
};

// Whether a literal is the best key of an open map and one of the eighteen kinds.
constexpr bool isBestKey(std::string_view name) {
    const std::string_view p = keys::bestPrefix;
    if (name.size() < p.size() + 3 || name.substr(0, p.size()) != p || name[p.size() + 1] != '.') return false;
    const int map = name[p.size()] - '0';
    if (map < keys::bestFirstMap || map > keys::bestLastMap) return false;
    const std::string_view kind = name.substr(p.size() + 2);
    for (std::string_view k : kinds::all)
        if (k == kind) return true;
    return false;
}

// The best key of a map and kind; no key (empty) for a map that keeps none or an unknown kind.
inline FamilyIntKey bestScore(int map, std::string_view kind) {
    if (map < keys::bestFirstMap || map > keys::bestLastMap) return {};
    std::string name = std::string(keys::bestPrefix) + char('0' + map) + "." + std::string(kind);
    if (!isBestKey(name)) return {};
    return {std::move(name)};
}

// One entry per stored key (the picker defaults are not separate keys).
struct KeyInfo {
    std::string_view name;
    KeyType type;
};
template <class V, class A>
constexpr KeyInfo info(const Key<V, A>& k) {
    return {k.name, Key<V, A>::type};
}

inline constexpr std::array allKeys{
    info(keys::numgem),      info(keys::rr),        info(keys::newmods),   info(keys::newmods2),
    info(keys::kart),        info(keys::helmetmod), info(keys::alltricks), info(keys::map1),
    info(keys::map2),        info(keys::numbie),    info(keys::numcol),    info(keys::rv),
    info(keys::gv),          info(keys::bv),        info(keys::numtire),   info(keys::hnumcol),
    info(keys::rvh),         info(keys::gvh),       info(keys::bvh),       info(keys::hnumcolgss),
    info(keys::glovnum),     info(keys::kartcolor), info(keys::kartmotor), info(keys::pbnum),
    info(keys::quanum),      info(keys::scutcnu),   info(keys::sportnum),  info(keys::stconum),
    info(keys::stconumpl),   info(keys::username),  info(keys::naco),      info(keys::truco1),
    info(keys::truco2),      info(keys::truco3),    info(keys::modo),      info(keys::mapacode),
    info(keys::onlinemap),   info(keys::numctrl),   info(keys::numswfps),  info(keys::numcalidad),
    info(keys::musicVolume), info(keys::numstroke), info(keys::binds),     info(keys::fullscreen),
    info(keys::winw),        info(keys::winh),      info(keys::volengine), info(keys::voleffects),
    info(keys::volui),       info(keys::ghoston),
};

// Every best key shares one entry, named by the family's prefix.
inline constexpr KeyInfo bestFamily{keys::bestPrefix, KeyType::Int};
// The other families, by prefix: their members are registered keys too.
inline constexpr std::array allFamilies{KeyInfo{keys::bestlap.prefix, decltype(keys::bestlap)::type}};

// The registry entry of a literal (a best key's is bestFamily, a family's member's its family's:
// the prefix, then a map's number); null for a key the game does not use.
constexpr const KeyInfo* find(std::string_view name) {
    for (const KeyInfo& k : allKeys)
        if (k.name == name) return &k;
    if (isBestKey(name)) return &bestFamily;
    for (const KeyInfo& f : allFamilies)
        if (name.size() > f.name.size() && name.substr(0, f.name.size()) == f.name && name[f.name.size()] >= '0' &&
            name[f.name.size()] <= '9')
            return &f;
    return nullptr;
}

}  // namespace dl::profile
