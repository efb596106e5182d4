/*
 * Remembers each message text it has let through in logged_, and both public calls ask first()
 * before they build a line for the log.
 */
#include "platform/engine/MissingReference.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"

namespace dl {

bool MissingReference::first(std::string_view what) {
    // check() and report() share this list, so the same text given to both is logged once.
    if (std::find(logged_.begin(), logged_.end(), what) != logged_.end()) return false;
    logged_.emplace_back(what);
    return true;
}

bool MissingReference::check(bool ok, const Behaviour& owner, std::string_view what) {
    if (!ok && first(what)) log::error(owner.describe() + ": " + std::string(what));
    return ok;
}

void MissingReference::report(const Behaviour& owner, std::string_view field) {
    if (first(field)) log::error(owner.describe() + ": " + std::string(field) + " is not set");
}

}  // namespace dl
