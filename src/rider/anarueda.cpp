/*
 * Logs one rotation component per frame; a null eje logs nothing.
 */
#include "rider/anarueda.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace dl {

void anarueda::frameTick() {
    if (eje) log::info(std::to_string(eje->rotation().x));
}

}  // namespace dl
