#pragma once
// A behaviour whose scene reference is missing stops that tick; it says so once, not every frame.
#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"

namespace dl {

class MissingReference {
public:
    // Returns ok, logging "node/Class: what" the first time it is false.
    bool check(bool ok, const Behaviour& owner, std::string_view what) {
        if (!ok && !reported_) log::error(owner.describe() + ": " + std::string(what));
        if (!ok) reported_ = true;
        return ok;
    }

private:
    bool reported_ = false;
};

}  // namespace dl
