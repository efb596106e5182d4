#pragma once
// The engine sound and the brake light every vehicle template carries, added through the vehicle
// hooks: dirt bikes bend a looping engine clip (MotoSound), made for each stroke; the other kinds
// drive the engine synthesiser (EngineSoundNew), with a four-stroke and a two-stroke engine of
// which the stroke setting ("numstroke", through strokeonof) shows one.
namespace dl {

class World;
struct VehicleParts;

void addVehicleSound(World& world, VehicleParts& parts);

}  // namespace dl
