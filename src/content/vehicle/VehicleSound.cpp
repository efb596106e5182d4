/*
 * Gives a built vehicle its engine sound and brake light and ties them to the control buttons.
 * Bikes get one looping clip driven by MotoSound; other layouts get two synthesiser engines on
 * child nodes, one active at a time. It relies on the root, body, tuning and buttons already being
 * in VehicleParts, so it has to run after the rig and its controls are built. The handlers hold
 * raw component pointers and must not outlive the vehicle.
 */
#include "content/vehicle/VehicleSound.h"

#include "content/common/Shapes.h"
#include "content/vehicle/VehicleTemplates.h"
#include "flow/strokeonof.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/EngineSynth.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/widgets/Button.h"
#include "vehicle/EngineSoundNew.h"
#include "vehicle/MotoSound.h"
#include "vehicle/frenoanim.h"

namespace dl {

namespace {

// Pitch added by gear progress (gear × 0.1 + band position): it climbs through each band and
// falls back at every change up, over the speed term's steady rise.
Curve dirtBikeEngineRPM() {
    // Gear 3 halfway through its band reads the curve at 0.3 + 0.5 = 0.8, between the keys worth
    // 0.5 and 0.9. The slopes shrink from 1.1 to 0.2, so high gears add less and less pitch.
    return Curve({{0, 0, 1.1f, 1.1f}, {0.5f, 0.5f, 0.9f, 0.9f}, {1.0f, 0.9f, 0.55f, 0.55f}, {1.6f, 1.1f, 0.2f, 0.2f}});
}

void addEngineLoop(VehicleParts& parts) {
    auto* source = parts.root->addComponent<AudioSource>();
    EngineLoopOptions loop;
    loop.stroke = EngineStroke::Four;
    source->clip = AudioClip::engineLoop(loop);
    source->loop = true;
    source->volume = 0.5f;
    source->group = SoundGroup::Engine;
    auto* sound = parts.root->addComponent<MotoSound>();
    sound->engineRPM = dirtBikeEngineRPM();
    sound->EngineFlow = 4;
    sound->fourStrokeClip = source->clip;
    // Reuses the same options with only the stroke changed, so the two clips differ in nothing
    // else. The source starts on the four-stroke clip.
    loop.stroke = EngineStroke::Two;
    sound->twoStrokeClip = AudioClip::engineLoop(loop);
}

// The synth and its driver share a child node, so activating or deactivating that node switches
// the whole engine.
EngineSoundNew* addSynthEngine(VehicleParts& parts, const char* name, EngineStroke stroke, bool shown) {
    Node* engine = parts.root->createChild(name);
    auto* synth = engine->addComponent<EngineSynth>();
    synth->stroke = stroke;
    synth->volume = 0.8f;
    auto* sound = engine->addComponent<EngineSoundNew>();
    sound->newsound = synth;
    sound->Personaje = parts.body;
    engine->setActive(shown);
    return sound;
}

void addSynthEngines(VehicleParts& parts) {
    // The root's own source stays silent; it is the one a crash mutes.
    parts.root->addComponent<AudioSource>();
    // A fresh profile is four-stroke.
    EngineSoundNew* four = addSynthEngine(parts, "s4t", EngineStroke::Four, true);
    EngineSoundNew* two = addSynthEngine(parts, "s2t", EngineStroke::Two, false);
    // Both engines listen to the throttle, including the hidden one, so the buttons need no
    // rewiring when the stroke changes.
    for (EngineSoundNew* sound : {four, two}) {
        parts.throttleButton->onPress.add([sound] { sound->GasDado(); });
        parts.throttleButton->onRelease.add([sound] { sound->GasNoDado(); });
    }
    auto* stroke = parts.root->addComponent<strokeonof>();
    stroke->s4t = &four->node();
    stroke->s2t = &two->node();
}

// The tail light: dim while the brake is up, lit while it is held.
void addBrakeLight(VehicleParts& parts) {
    const VehicleTuning& t = *parts.tuning;
    const Vec3 at = t.layout == RigLayout::Bike   ? Vec3(0, t.look.seatHeight - 0.03f, t.rearZ - 0.2f)
                    : t.layout == RigLayout::Quad ? Vec3(0, 0.86f, t.rearZ - 0.36f)
                                                  : Vec3(0, 0.3f, t.rearZ - 0.32f);
    // Both lamps use one mesh at one spot and differ only in colour, so just one may be active at
    // a time; the lit one starts hidden.
    const MeshPtr lamp = Mesh::box({0.14f, 0.06f, 0.03f});
    Node* off = shapes::part(*parts.root, "BrakeLightOff", lamp, {0.3f, 0.03f, 0.03f, 1}, at, {0, 0, 0});
    Node* on = shapes::part(*parts.root, "BrakeLightOn", lamp, {1.0f, 0.08f, 0.05f, 1}, at, {0, 0, 0});
    on->setActive(false);
    auto* brake = parts.root->addComponent<frenoanim>();
    brake->fof = off;
    brake->fon = on;
    parts.brakeButton->onPress.add([brake] { brake->sp(); });
    parts.brakeButton->onRelease.add([brake] { brake->np(); });
}

}  // namespace

// The bike path does not touch the throttle button, but the synth path and the brake light need
// their buttons to be non-null.
void addVehicleSound(World& world, VehicleParts& parts) {
    (void)world;
    if (parts.tuning->layout == RigLayout::Bike) addEngineLoop(parts);
    else addSynthEngines(parts);
    addBrakeLight(parts);
}

}  // namespace dl
