/*
 * Finds the copy's owner through its NetIdentity, then copies the named properties into the
 * caller's variables, stopping at the first one that can't be read.
 */
#include "online/OwnerRecord.h"

#include <cstdint>
#include <string>

#include "online/NetIdentity.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace dl {

bool readOwnerRecord(const Behaviour& applier, std::initializer_list<RecordField> fields) {
    const NetIdentity* view = applier.node().getComponentInParent<NetIdentity>();
    const net::Player* owner = view ? view->ownerPlayer() : nullptr;
    if (!owner) {
        log::warning(applier.describe() + ": the copy's owner is not known; its look stays as built");
        return false;
    }
    for (const RecordField& f : fields) {
        const bool read = std::visit(
            [&](auto* out) {
                using T = std::remove_pointer_t<decltype(out)>;
                using Wire = std::conditional_t<std::is_same_v<T, int>, std::int32_t, float>;
                // An int field is read as a 32-bit integer and a float field as a float, the two
                // types customizer publishes.
                Wire v{};
                // The caller's variable is written only after a successful read. Fields before a
                // failing one keep their new values, so a caller must not apply them on false.
                if (!net::getProperty(owner->properties, f.key, v)) return false;
                *out = v;
                return true;
            },
            f.out);
        if (!read) {
            log::warning(applier.describe() + ": the owner's record has no " +
                         (std::holds_alternative<int*>(f.out) ? "int " : "float ") + std::string(f.key) +
                         "; that look stays as built");
            return false;
        }
    }
    return true;
}

}  // namespace dl
