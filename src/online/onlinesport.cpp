#include "online/onlinesport.h"

#include "online/OwnerRecord.h"

namespace dl {

void onlinesport::start() {
    if (readOwnerRecord(*this, {{"Sport", &sportnum}})) apply(sportnum);
}

}  // namespace dl
