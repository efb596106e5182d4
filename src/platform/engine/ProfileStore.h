#pragma once
// The persistent key-value store of the player's profile: 32-bit integers, floats and strings.
// Reads are in-memory look-ups (appliers poll them every tick). Writes land in memory at once;
// a persistent store commits a frame's writes in one transaction at endFrame() and on flush().
// A key read as another type than it holds gives the reader's default (logged once per key); the
// stored value stays.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dl {

using ProfileValue = std::variant<int, float, std::string>;

class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    // The stored value; the default when the key is absent or holds another type.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    bool hasKey(std::string_view key) const;

    // In memory at once, on disk with the next commit; a key may change type.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    // An absent key is ignored; a deletion is committed like a write.
    void deleteKey(std::string_view key);

    // Commits the writes made since the last commit (the World calls it at the end of a frame).
    bool endFrame();
    // Same, for exit: nothing written may be lost, so a persistent store may wait a little for
    // its file here, where a frame's commit never waits. False when a commit failed.
    bool flush();

    // Every key held in memory, committed or not.
    const std::map<std::string, ProfileValue, std::less<>>& values() const { return values_; }
    // Keys written or deleted since the last successful commit.
    std::size_t pendingWrites() const { return dirty_.size(); }
    // The folder of the profile's file, where the game keeps its own files beside it (the best
    // laps' recordings); empty for a profile that lives only in memory.
    virtual std::string folder() const { return {}; }

protected:
    // Persistent stores write these keys (a missing value means deleted) in one transaction.
    // False when they could not: the keys stay pending and go again with the next commit.
    struct Change {
        std::string key;
        const ProfileValue* value;  // null: deleted
    };
    virtual bool commit(const std::vector<Change>& changes) {
        (void)changes;
        return true;
    }
    // For loading: put a value without marking it dirty.
    void load(std::string key, ProfileValue value) { values_[std::move(key)] = std::move(value); }
    // True while flush() commits.
    bool flushing() const { return flushing_; }

private:
    void set(std::string_view key, ProfileValue value);
    template <class T>
    const T* typed(std::string_view key, const char* expected) const;
    std::map<std::string, ProfileValue, std::less<>> values_;
    mutable std::set<std::string, std::less<>> mistyped_;  // keys whose wrong-typed read was logged
    bool flushing_ = false;
    std::vector<std::string> dirty_;
};

// Keeps everything in memory: tests and the headless runner's throwaway profiles.
class MemoryProfileStore : public ProfileStore {};

}  // namespace dl
