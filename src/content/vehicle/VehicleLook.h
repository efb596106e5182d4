#pragma once
// A vehicle's look as data (content/looks/<name>.json): a table of material slots and a list of
// parts, each a procedural shape (or several merged into one mesh) hung on a rig anchor or on an
// earlier part. One builder makes the renderer nodes, each named after its part, so the colour
// and option appliers find them by name.
//
//   { "materials": { "paint": { "color": [0.9, 0.2, 0.1], "gloss": 0.6 }, ... },
//     "stand": { "frontWheel": [0, 0.36, 1.05], ... },
//     "parts": [ { "name": "moto", "parent": "chassis", "shape": "shell", "size": [0.3, 0.2, 0.5],
//                  "position": [0, 0.9, 0.4], "rotation": [-6, 0, 0], "material": "paint" }, ... ] }
//
// A slot: "color" (3 or 4 numbers 0..1), optional "gloss", "metallic", "emission" (a colour),
// "texture" ("grain", "checker", "stripes", "plate" with a "number"), "bumpMap" ("grain") and
// "share": "part" (the default: each part its own material, for appliers that tint a part found by
// name), "vehicle" (one material, named after the slot, for all the parts of one vehicle, for
// appliers that tint a material) or "all" (every vehicle of this look draws with the very same
// material: parts never recoloured).
// A part: "name", "parent" (an anchor or an earlier part), "material" (a slot, or a list of
// slots for a mesh of several "pieces"), optional "position", "rotation" (Euler degrees),
// "scale" and "hidden" (built inactive, for an option to show), and either "shape" with its
// parameters or "pieces": shapes with their own position, rotation, scale and "material" (one of
// the part's slots).
// Shapes, in metres, axles and lengths along y (see Mesh): "box" size; "roundedBox" size, bevel,
// bevelSegments; "cylinder" radius, height; "tube" radius, topRadius, height; "sphere" radius;
// "capsule" radius, height; "torus" radius, thickness; "tyre" radius, width, innerRadius,
// treadDepth, knobs; "rim" radius, width, hubRadius, spokes, hoopDepth; "shell" size, roundness,
// taper. The round ones also take "segments" round their axis.
// In place of "position" and "rotation", "from" and "to" lay a shape's y axis (a cylinder's,
// tube's or capsule's length, which they give when no "height" is) between two points.
// "stand" places the anchors when the look stands on its own, without a rig; on a rig, the look is
// fitted to the rig's anchors from it (LookFit.h). "grip" is where the right hand holds the drawn
// bar, in the handlebar's frame (the left mirrors it); without one the rig's grips are kept.
// A loaded look also carries its parts merged per surface (MergedModel), their placements on the
// anchors they hang from baked in, so every vehicle built from it draws in a few calls; the anchors
// are the model's bones, so what moves with the rig (wheels, fork, bars, suspension) still moves.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MergedModel.h"
#include "platform/render/Mesh.h"

namespace dl {

class Node;

// Where a rig lets a look hang its parts: the frame, the fork and handlebar that steer, the
// wheels that spin (a quad or kart has a second front wheel on the right), the swing arm and
// shock that move with the suspension, and the rider's seat.
inline const std::vector<std::string>& lookAnchorNames() {
    static const std::vector<std::string> names{"chassis",   "fork",     "handlebar", "frontWheel", "frontWheelRight",
                                                "rearWheel", "swingArm", "shock",     "seat"};
    return names;
}

struct LookPart {
    std::string name;
    std::string parent;
    MeshPtr mesh;
    std::vector<std::string> materials;  // slots, one per sub-mesh
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    bool hidden = false;  // built inactive: an option shows it (the supermoto wheels)
};

struct LookSlot {
    enum class Share { Part, Vehicle, All };
    MaterialPtr material;
    Share share = Share::Part;
};

struct AnchorPose {
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};
};

struct VehicleLook {
    std::string file;
    std::map<std::string, LookSlot> slots;
    std::vector<LookPart> parts;  // parents before their children
    std::map<std::string, AnchorPose> stand;
    std::optional<Vec3> grip;
    MergedModelPtr model;                 // the parts in their order; null when none has a shape
    std::vector<std::string> modelBones;  // anchorsUsed(), the model's bones in order

    const LookPart* part(const std::string& name) const;
    // The anchors the parts hang on, in the order of lookAnchorNames().
    std::vector<std::string> anchorsUsed() const;
};

// Reads and checks a look file; on a bad file, nothing and one line "file: field: reason".
std::optional<VehicleLook> loadVehicleLook(const std::filesystem::path& file, std::string& error);

using LookAnchors = std::map<std::string, Node*>;
// Hangs the look's parts on the given anchors. An anchor the look needs and the map lacks
// refuses the whole look ("file: parts[i].parent: ...") with nothing built.
bool buildVehicleLook(const VehicleLook& look, const LookAnchors& anchors, std::string& error);
// The look on its own: a root named `name` with the anchors placed as "stand" says (the chassis
// at the root's origin unless told) and the parts on them; null with the reason when "stand"
// misses an anchor the parts need.
std::unique_ptr<Node> buildStandingLook(const VehicleLook& look, const std::string& name, std::string& error);

}  // namespace dl
