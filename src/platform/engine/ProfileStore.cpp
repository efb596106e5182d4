#include "platform/engine/ProfileStore.h"

#include <algorithm>

namespace dl {

int ProfileStore::getInt(std::string_view key, int d) const {
    auto it = values_.find(key);
    if (it == values_.end()) return d;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return d;
}

float ProfileStore::getFloat(std::string_view key, float d) const {
    auto it = values_.find(key);
    if (it == values_.end()) return d;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return d;
}

std::string ProfileStore::getString(std::string_view key, std::string_view d) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(d);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(d);
}

bool ProfileStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void ProfileStore::set(std::string_view key, ProfileValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), std::move(value)).first;
    else it->second = std::move(value);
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
        changes.push_back({k, it == values_.end() ? nullptr : &it->second});
    }
    if (!commit(changes)) return false;
    dirty_.clear();
    return true;
}

}  // namespace dl
