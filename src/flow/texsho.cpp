#include "flow/texsho.h"

#include "platform/ui/widgets/Text.h"

namespace dl {

void texsho::physicsStep() {
    if (titulosh && titulosh->text != " SHOP") titulosh->text = " SHOP";  // steady frames allocate nothing
}

}  // namespace dl
