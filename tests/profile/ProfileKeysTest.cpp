/*
 * Checks the table of registered profile keys against the typed keys that read and write a
 * MemoryProfileStore. find turns a name into its registered KeyInfo, or null, while a typed key
 * such as keys::numbie adds a type and a default to a stored name. Two typed keys may share one
 * stored name with different defaults, and families such as keys::bestlap build their names from a
 * number and a kind. Each test that needs a store makes its own, so no value carries over.
 */
#include <gtest/gtest.h>

#include <set>

#include "profile/ProfileKeys.h"

namespace dl::profile {
namespace {

TEST(ProfileKeys, EveryLiteralIsRegisteredOnce) {
    std::set<std::string_view> seen;
    for (const KeyInfo& k : allKeys) {
        EXPECT_FALSE(k.name.empty());
        // insert gives false in second when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(seen.insert(k.name).second) << "registered twice: " << k.name;
    }
    EXPECT_EQ(find("nosuchkey"), nullptr);
}

TEST(ProfileKeys, ABestKeyIsOneOpenMapAndOneKindAndIsRegisteredAsAnInteger) {
    struct Case {
        int map;
        std::string_view kind;
        std::string_view name;  // empty: no key
    } cases[] = {
        {1, "SMX", "best1.SMX"},
        {4, "PIT BIKE", "best4.PIT BIKE"},
        {2, "MXE-06", "best2.MXE-06"},
        {0, "SMX", ""},
        {5, "SMX", ""},
        {1, "smx", ""},
        {1, "", ""},
    };
    for (const Case& c : cases) {
        // A name is best, the map, a dot and the kind: map 4 with PIT BIKE gives best4.PIT BIKE.
        // Maps 0 and 5 are refused, the kind must match in case, and a refused pair gives a key
        // that tests false and has an empty name.
        const FamilyIntKey key = bestScore(c.map, c.kind);
        EXPECT_EQ(key.name, c.name) << c.map << " " << c.kind;
        EXPECT_EQ(static_cast<bool>(key), !c.name.empty());
        if (key) {
            ASSERT_NE(find(key.name), nullptr) << key.name;
            EXPECT_EQ(find(key.name)->type, KeyType::Int);
        }
    }
    // Near misses: a part left out, a map out of range, a trailing space, a letter in front. find
    // must match the whole name and not just its start.
    for (std::string_view bad : {"best", "best1", "best1.", "best1SMX", "best9.SMX", "best1.SMX ", "xbest1.SMX"})
        EXPECT_EQ(find(bad), nullptr) << bad;
    MemoryProfileStore store;
    EXPECT_EQ(bestScore(3, "QUAD").get(store), 0) << "none until a ride scores";
}

TEST(ProfileKeys, AFamilysMembersAreRegisteredWithItsType) {
    // One best lap per circuit and kind, each a key of its own that --set and the store know.
    EXPECT_EQ(keys::bestlap.at(5, "SMX").name, "bestlap5SMX");
    EXPECT_EQ(keys::bestlap.at(9, "PIT BIKE").name, "bestlap9PIT BIKE");
    for (const char* member : {"bestlap5SMX", "bestlap9PIT BIKE", "bestlap7MXE-01"}) {
        const KeyInfo* k = find(member);
        ASSERT_NE(k, nullptr) << member;
        EXPECT_EQ(k->type, KeyType::Float) << member;
    }
    // A member needs the exact prefix, a number and a kind.
    for (const char* notOne : {"bestlap", "bestlapSMX", "bestla5SMX"}) EXPECT_EQ(find(notOne), nullptr) << notOne;
    // No key of its own could be taken for a member.
    for (const KeyInfo& k : allKeys)
        for (const KeyInfo& f : allFamilies) EXPECT_NE(k.name.substr(0, f.name.size()), f.name) << k.name;
    MemoryProfileStore store;
    // With nothing stored the default 0 comes back. After the set the value sits under the
    // composed name, and another kind on the same circuit is still absent.
    EXPECT_EQ(keys::bestlap.at(5, "SMX").get(store), 0.0f);
    keys::bestlap.at(5, "SMX").set(store, 61.5f);
    EXPECT_EQ(store.getFloat("bestlap5SMX"), 61.5f);
    EXPECT_FALSE(keys::bestlap.at(5, "QUAD").has(store));
}

TEST(ProfileKeys, PickerDefaultsReadRegisteredKeys) {
    // Another reader's default of a stored key, never a key of its own.
    for (const FloatKey& k :
         {keys::rvPicker, keys::gvPicker, keys::bvPicker, keys::rvhPicker, keys::gvhPicker, keys::bvhPicker}) {
        const KeyInfo* registered = find(k.name);
        ASSERT_NE(registered, nullptr) << k.name;
        EXPECT_EQ(registered->type, KeyType::Float) << k.name;
    }
}

TEST(ProfileKeys, AFreshProfileServesEachReadersDefault) {
    MemoryProfileStore store;
    EXPECT_EQ(keys::numbie.get(store), "SMX");
    EXPECT_EQ(keys::onlinemap.get(store), "0.1");
    EXPECT_EQ(keys::numgem.get(store), 0);
    EXPECT_EQ(keys::numcalidad.get(store), 2);
    EXPECT_EQ(keys::truco1.get(store), 0);
    EXPECT_EQ(keys::truco2.get(store), 1);
    EXPECT_EQ(keys::truco3.get(store), 2);
    // The appliers show black until the picker has stored a colour; the picker starts elsewhere.
    EXPECT_EQ(keys::rv.get(store), 0.0f);
    EXPECT_EQ(keys::rvPicker.get(store), 1.0f);
    EXPECT_EQ(keys::bvPicker.get(store), 0.5f);
    EXPECT_EQ(keys::gvhPicker.get(store), 1.0f);
    EXPECT_EQ(keys::bvhPicker.get(store), 0.7f);
    EXPECT_FALSE(keys::username.has(store));
    EXPECT_TRUE(store.values().empty()) << "reading stores nothing";
}

TEST(ProfileKeys, OneStoredValueServesEveryReader) {
    MemoryProfileStore store;
    // rvPicker and rv are two typed keys over the one stored name rv, so a write through the first
    // is read through the second, whatever their defaults.
    keys::rvPicker.set(store, 0.3f);
    EXPECT_EQ(keys::rv.get(store), 0.3f);
    EXPECT_EQ(store.getFloat("rv"), 0.3f);
    keys::numbie.set(store, "PIT BIKE");
    EXPECT_EQ(store.getString("numbie"), "PIT BIKE");
}

TEST(ProfileKeys, EnsureStoresTheDefaultOnlyWhenAbsent) {
    MemoryProfileStore store;
    // The first ensure finds nothing, stores 1 and returns it. The later one finds 0.4 and must
    // not put the default back.
    EXPECT_EQ(keys::musicVolume.ensure(store), 1.0f);
    EXPECT_TRUE(keys::musicVolume.has(store));
    keys::musicVolume.set(store, 0.4f);
    EXPECT_EQ(keys::musicVolume.ensure(store), 0.4f);
}

TEST(ProfileKeys, AValueOfTheWrongTypeReadsAsTheDefault) {
    MemoryProfileStore store;
    // A string goes under an integer key and an integer under a string key. get must fall back to
    // the default and not convert.
    store.setString("numgem", "lots");
    store.setInt("numbie", 3);
    EXPECT_EQ(keys::numgem.get(store), 0);
    EXPECT_EQ(keys::numbie.get(store), "SMX");
}

}  // namespace
}  // namespace dl::profile
