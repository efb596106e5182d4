#pragma once
// A look's material slots, with the textures drawn for them in code: grain, checker, stripes and
// number plates (VehicleLook.h lists the fields).
#include <string>

#include "content/vehicle/VehicleLook.h"
#include "platform/engine/DataFile.h"

namespace dl::lookfile {

// The slot `name` of "materials"; throws data::Invalid naming the field.
LookSlot readSlot(const std::string& name, const DataValue& v, const std::string& path);

}  // namespace dl::lookfile
