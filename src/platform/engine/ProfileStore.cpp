/*
 * Serves typed reads from a map in memory and gathers the changed keys in dirty_ until a commit
 * accepts them. Writes and deletes change the map at once and note only the key, so endFrame()
 * sends each key's latest state to the virtual commit(). After a failed commit dirty_ is left
 * alone, and the next call builds the batch again from the values of that moment.
 */
#include "platform/engine/ProfileStore.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace dl {

namespace {
const char* typeName(const ProfileValue& v) {
    switch (v.index()) {
        case 0: return "an int";
        case 1: return "a float";
        default: return "a string";
    }
}
}  // namespace

// Null stands for both an absent key and a value of another type, and the getters turn either into
// the caller's default. Nothing is converted: a stored int 3 read by getFloat() gives the default,
// not 3.0.
template <class T>
const T* ProfileStore::typed(std::string_view key, const char* expected) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (auto* v = std::get_if<T>(&it->second)) return v;
    // Readers poll every tick: say it once per key, and leave the stored value as it is.
    if (mistyped_.find(key) == mistyped_.end()) {
        mistyped_.emplace(key);
        log::warning("profile: key '" + std::string(key) + "' holds " + typeName(it->second) + " but is read as " +
                     expected + "; the reader's default is used and the stored value kept");
    }
    return nullptr;
}

int ProfileStore::getInt(std::string_view key, int d) const {
    const int* v = typed<int>(key, "an int");
    return v ? *v : d;
}

float ProfileStore::getFloat(std::string_view key, float d) const {
    const float* v = typed<float>(key, "a float");
    return v ? *v : d;
}

std::string ProfileStore::getString(std::string_view key, std::string_view d) const {
    const std::string* v = typed<std::string>(key, "a string");
    return v ? *v : std::string(d);
}

bool ProfileStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void ProfileStore::set(std::string_view key, ProfileValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), std::move(value)).first;
    else it->second = std::move(value);
    // A key is listed once, so ten writes in one frame become one change carrying the last value.
    if (std::find(dirty_.begin(), dirty_.end(), key) == dirty_.end()) dirty_.emplace_back(key);
}

void ProfileStore::setInt(std::string_view key, int v) { set(key, v); }
void ProfileStore::setFloat(std::string_view key, float v) { set(key, v); }
void ProfileStore::setString(std::string_view key, std::string_view v) { set(key, std::string(v)); }

void ProfileStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (std::find(dirty_.begin(), dirty_.end(), key) == dirty_.end()) dirty_.emplace_back(key);
}

bool ProfileStore::endFrame() {
    if (dirty_.empty()) return true;
    std::vector<Change> changes;
    changes.reserve(dirty_.size());
    for (auto& k : dirty_) {
        auto it = values_.find(k);
        // The pointers aim into values_, so they hold only while the map is left unchanged during
        // the commit. A key set and then deleted before it goes out as a deletion.
        changes.push_back({k, it == values_.end() ? nullptr : &it->second});
    }
    if (!commit(changes)) return false;
    dirty_.clear();
    return true;
}

bool ProfileStore::flush() {
    // Raised only around this commit, so an override of commit() can tell it from a frame's.
    flushing_ = true;
    const bool ok = endFrame();
    flushing_ = false;
    return ok;
}

}  // namespace dl
