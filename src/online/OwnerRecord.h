#pragma once
// The appearance record an online applier dresses its copy from: the custom properties of the
// player who owns the copy, read once at activation. Each online applier is its garage twin with
// the profile left out: the twin's own index tables and apply step dress the copy, so a rider
// looks the same in the garage and online.
#include <initializer_list>
#include <string_view>
#include <variant>

#include "platform/engine/Behaviour.h"

namespace dl {

struct RecordField {
    std::string_view key;
    std::variant<int*, float*> out;  // the type the record must hold: 32-bit int or float
};

// Reads every key of the owner's record into its field, in order. False, with one log line naming
// the copy and the key, when the copy has no owner known here or a key is missing or of another
// type; the applier then leaves the template's look as it is.
bool readOwnerRecord(const Behaviour& applier, std::initializer_list<RecordField> fields);

// A garage applier's online twin: it dresses in start() from the owner's record and never again,
// so the twin's per-tick reading of the profile is switched off. A copy parked as another
// player's keeps it on, so that copy is dressed too.
template <class GarageTwin>
class OnlineApplier : public GarageTwin {
public:
    void frameTick() override {}
    void physicsStep() override {}
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }
};

}  // namespace dl
