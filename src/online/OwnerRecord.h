#pragma once
// The appearance record an online applier dresses its copy from: the custom properties of the
// player who owns the copy, read once at activation.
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

}  // namespace dl
