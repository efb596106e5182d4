#include "online/quadonline.h"

#include "online/OwnerRecord.h"

namespace dl {

void quadonline::start() {
    if (readOwnerRecord(*this, {{"Quad", &quanum}})) apply(quanum);
}

}  // namespace dl
