/*
 * Looks a caption up in the kind table and applies the row's member pointer to this set, yielding
 * its own field.
 */
#include "garage/KindTemplates.h"

#include "garage/KindTable.h"

namespace dl {

const Template* KindTemplates::templateFor(std::string_view kind) const {
    const KindRow* row = kindRow(kind);
    return row ? &(this->*row->templateField) : nullptr;
}

Template* KindTemplates::templateFor(std::string_view kind) {
    const KindRow* row = kindRow(kind);
    return row ? &(this->*row->templateField) : nullptr;
}

}  // namespace dl
