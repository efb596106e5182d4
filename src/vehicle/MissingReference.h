#pragma once
// A behaviour whose scene reference is missing stops that tick; it says so once, not every frame.
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"

namespace dl {

// Logs "node/Class: what" unless `reported` says it was logged already, and remembers it.
inline void logOnce(const Behaviour& owner, bool& reported, std::string_view what) {
    if (reported) return;
    reported = true;
    log::error(owner.describe() + ": " + std::string(what));
}

class MissingReference {
public:
    // Returns ok, logging "node/Class: what" the first time it is false.
    bool check(bool ok, const Behaviour& owner, std::string_view what) {
        if (!ok) logOnce(owner, reported_, what);
        return ok;
    }

private:
    bool reported_ = false;
};

}  // namespace dl
