#include "online/kartcoloronline.h"

#include "online/OwnerRecord.h"

namespace dl {

void kartcoloronline::start() {
    int colour = 0;
    if (readOwnerRecord(*this, {{"Kart", &colour}})) apply(colour);
}

}  // namespace dl
