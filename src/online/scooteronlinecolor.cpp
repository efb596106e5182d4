#include "online/scooteronlinecolor.h"

#include "online/OwnerRecord.h"

namespace dl {

void scooteronlinecolor::start() {
    if (readOwnerRecord(*this, {{"Colscut", &scutcnu}})) apply(scutcnu);
}

}  // namespace dl
