// Reading a look file's part tree and hanging the parts on a rig's anchors or on their own stand.
#include "content/vehicle/VehicleLook.h"

#include <algorithm>
#include <set>

#include "content/common/DataFields.h"
#include "content/vehicle/VehicleLookMaterials.h"
#include "content/vehicle/VehicleLookShapes.h"
#include "platform/engine/DataFile.h"
#include "platform/engine/Node.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace dl {

namespace {

using namespace data;
using namespace lookfile;
using data::vec3;  // the reader, not the namespace of constant vectors

// A part may not take an anchor's name, so this test alone decides whether a parent is a node of
// the rig or another part.
bool isAnchor(const std::string& name) {
    const auto& names = lookAnchorNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Scales first, then turns, then moves, matching the local transform buildVehicleLook sets on the
// part's node. With scale 2, a quarter turn about +y and position (0, 1, 0), the point (1, 0, 0)
// goes to (2, 0, 0), (0, 0, -2) and finally (0, 1, -2).
Mat4 placement(const LookPart& p) {
    return glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) * glm::scale(Mat4(1.0f), p.scale);
}

// Every part on the anchor it hangs from, through the parts between. A part built hidden (an
// option's, as the supermoto wheels), and what hangs on it, stays out: it would cost every
// vehicle of the look its vertices while none shows it, and draws on its own where one does.
void mergeLook(VehicleLook& look) {
    // A bone's number is its index in this list, and buildVehicleLook passes the anchor nodes in
    // the same order.
    look.modelBones = look.anchorsUsed();
    std::map<std::string, std::pair<int, Mat4>> onBone;  // part name: bone, placement on it
    std::set<std::string> optional;
    std::vector<ModelPart> parts;
    for (const LookPart& p : look.parts) {
        ModelPart m;
        // One forward pass is enough because parents come before their children: a visible part on
        // a hidden one is marked here, and so in turn are the parts that hang on it.
        if (p.hidden || optional.count(p.parent)) optional.insert(p.name);
        if (isAnchor(p.parent)) {
            // The search cannot miss, as modelBones holds each anchor that some part names as its
            // parent.
            m.bone = int(std::find(look.modelBones.begin(), look.modelBones.end(), p.parent) - look.modelBones.begin());
            m.fromBone = placement(p);
        } else {
            // The parent's placement already includes its own ancestors. Without turns or scaling,
            // a part at height 0.5 on a part at height 1 ends up 1.5 above the anchor.
            const auto& [bone, parent] = onBone.at(p.parent);
            m.bone = bone;
            m.fromBone = parent * placement(p);
        }
        onBone[p.name] = {m.bone, m.fromBone};
        // An optional part still gets its entry, only without a mesh, so that the list keeps one
        // entry per look part and lines up with the renderers bound in buildVehicleLook.
        if (!optional.count(p.name)) m.mesh = p.mesh;
        for (const std::string& slot : p.materials) m.materials.push_back(look.slots.at(slot).material);
        parts.push_back(std::move(m));
    }
    look.model = MergedModel::build(look.file, int(look.modelBones.size()), std::move(parts), 0.08f);
}

// Materials are read before parts because each part's slots are checked against them. Whatever
// does not fit throws, so a half-read look never leaves this function.
VehicleLook read(const DataValue& root, const std::string& file) {
    if (!root.isObject()) throw Invalid("(file)", "must be a JSON object");
    onlyKnown(root, "(file)", {"materials", "parts", "stand", "grip"});
    VehicleLook look;
    look.file = file;

    const DataValue& materials = need(root, "(file)", "materials");
    if (!materials.isObject() || materials.members.empty())
        throw Invalid("materials", "must be an object of material slots");
    for (const auto& [name, v] : materials.members) look.slots[name] = readSlot(name, v, "materials." + name);

    if (const DataValue* stand = root.find("stand")) {
        if (!stand->isObject()) throw Invalid("stand", "must be an object of anchor positions");
        for (const auto& [name, v] : stand->members) {
            const std::string path = "stand." + name;
            if (!isAnchor(name)) throw Invalid(path, "not an anchor (one of " + listed(lookAnchorNames()) + ")");
            AnchorPose pose;
            // An anchor is written either as an object with a position and an optional rotation,
            // or as a bare position such as [0, 1, 0], which leaves the rotation at its default.
            if (v.isObject()) {
                onlyKnown(v, path, {"position", "rotation"});
                pose.position = vec3(need(v, path, "position"), path + ".position", -50, 50);
                if (auto* r = v.find("rotation")) pose.rotation = vec3(*r, path + ".rotation", -720, 720);
            } else {
                pose.position = vec3(v, path, -50, 50);
            }
            look.stand[name] = pose;
        }
    }

    if (const DataValue* grip = root.find("grip")) look.grip = vec3(*grip, "grip", -2, 2);

    const DataValue& parts = need(root, "(file)", "parts");
    if (!parts.isArray() || parts.items.empty()) throw Invalid("parts", "must be a non-empty list of parts");
    std::map<std::string, MeshPtr> meshes;
    std::set<std::string> partNames;
    for (std::size_t i = 0; i < parts.items.size(); ++i) {
        const DataValue& p = parts.items[i];
        const std::string path = "parts[" + std::to_string(i) + "]";
        if (!p.isObject()) throw Invalid(path, "must be an object");
        LookPart part;
        part.name = text(need(p, path, "name"), path + ".name");
        // Names must be unique because children find their parent by name, both in the merge and
        // when the nodes are built.
        if (partNames.count(part.name) || isAnchor(part.name))
            throw Invalid(path + ".name",
                          inQuotes(part.name) + " is already " + (isAnchor(part.name) ? "an anchor" : "a part"));
        part.parent = text(need(p, path, "parent"), path + ".parent");
        // Only names already read count, which rules out cycles and lets later passes resolve each
        // parent in a single run through the list.
        if (!isAnchor(part.parent) && !partNames.count(part.parent))
            throw Invalid(path + ".parent", inQuotes(part.parent) + " is neither an anchor (" +
                                                listed(lookAnchorNames()) + ") nor an earlier part");

        // The order of the slots matters: a slot's place in this list is the sub-mesh number it
        // paints.
        const DataValue& mat = need(p, path, "material");
        if (mat.isArray()) {
            for (std::size_t k = 0; k < mat.items.size(); ++k)
                part.materials.push_back(text(mat.items[k], path + ".material"));
            if (part.materials.empty()) throw Invalid(path + ".material", "must name at least one slot");
        } else {
            part.materials.push_back(text(mat, path + ".material"));
        }
        // Checking the slots here is what allows the later lookups with slots.at() to go without a
        // test.
        for (const auto& slot : part.materials)
            if (!look.slots.count(slot)) throw Invalid(path + ".material", "no material slot " + inQuotes(slot));
        const Placement placed = readPlacement(p, path);
        part.position = placed.position;
        part.rotation = placed.rotation;
        part.scale = placed.scale;
        if (auto* h = p.find("hidden")) part.hidden = flag(*h, path + ".hidden");

        std::set<std::string> partFields = kPlacement;
        partFields.insert({"name", "parent", "material", "hidden"});
        if (const DataValue* pieces = p.find("pieces")) {
            if (p.find("shape")) throw Invalid(path + ".shape", "a part has a shape or pieces, not both");
            if (!pieces->isArray() || pieces->items.empty())
                throw Invalid(path + ".pieces", "must be a non-empty list of shapes");
            // A part made of pieces has its fields checked here, whereas a part with a single
            // shape passes partFields on to readShape.
            onlyKnown(p, path, [&] {
                auto f = partFields;
                f.insert("pieces");
                return f;
            }());
            std::vector<MeshPiece> merged;
            for (std::size_t k = 0; k < pieces->items.size(); ++k) {
                const DataValue& piece = pieces->items[k];
                const std::string pp = path + ".pieces[" + std::to_string(k) + "]";
                if (!piece.isObject()) throw Invalid(pp, "must be an object");
                std::set<std::string> pieceFields = kPlacement;
                pieceFields.insert("material");
                MeshPiece m;
                const Placement at = readPlacement(piece, pp);
                // Each piece has its own placement within the part, so its transform is relative
                // to the part and not to the anchor.
                m.mesh = readShape(piece, pp, meshes, pieceFields, at.span);
                m.transform = glm::translate(Mat4(1.0f), at.position) * glm::mat4_cast(at.rotation) *
                              glm::scale(Mat4(1.0f), at.scale);
                if (auto* slot = piece.find("material")) {
                    const std::string s = text(*slot, pp + ".material");
                    auto at = std::find(part.materials.begin(), part.materials.end(), s);
                    if (at == part.materials.end())
                        throw Invalid(pp + ".material", inQuotes(s) + " is not one of the part's materials");
                    // With the part's materials "paint" and "chrome", a piece marked "chrome" gets
                    // sub-mesh 1 and is drawn with the renderer's second material.
                    m.subMesh = int(at - part.materials.begin());
                }
                merged.push_back(m);
            }
            part.mesh = mergeMeshes(merged, part.name);
        } else {
            part.mesh = readShape(p, path, meshes, partFields, placed.span);
            if (part.materials.size() > 1)
                throw Invalid(path + ".material", "one shape takes one material; several need pieces");
        }
        // The name is added only after the part is complete, so a part that names itself as parent
        // is refused.
        partNames.insert(part.name);
        look.parts.push_back(std::move(part));
    }
    mergeLook(look);
    return look;
}

}  // namespace

// The pointer leads into the parts vector and holds only while that vector is neither changed nor
// destroyed.
const LookPart* VehicleLook::part(const std::string& name) const {
    for (const auto& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

// Lists an anchor once however many parts hang on it, in the order of lookAnchorNames() and not of
// the file. Parts that hang on other parts add nothing.
std::vector<std::string> VehicleLook::anchorsUsed() const {
    std::vector<std::string> used;
    for (const auto& a : lookAnchorNames())
        if (std::any_of(parts.begin(), parts.end(), [&](const LookPart& p) { return p.parent == a; }))
            used.push_back(a);
    return used;
}

std::optional<VehicleLook> loadVehicleLook(const std::filesystem::path& file, std::string& error) {
    return readFile(file, error, [&](const DataValue& root) { return read(root, file.string()); });
}

// Anchors are checked for all parts before the first node is created, so a false return leaves the
// vehicle as it was. Parts are then built in file order, which guarantees that a parent's node
// exists when its child needs it.
bool buildVehicleLook(const VehicleLook& look, const LookAnchors& anchors, std::string& error) {
    for (std::size_t i = 0; i < look.parts.size(); ++i) {
        const std::string& parent = look.parts[i].parent;
        if (isAnchor(parent) && (!anchors.count(parent) || !anchors.at(parent))) {
            error = look.file + ": parts[" + std::to_string(i) + "].parent: anchor " + inQuotes(parent) +
                    " is not on this vehicle";
            return false;
        }
    }
    std::map<std::string, Node*> built;
    // Lives for one call, so the copies in it are shared within this vehicle and not with the next
    // one built from the same look.
    std::map<std::string, MaterialPtr> vehicleMaterials;
    std::vector<MeshRenderer*> renderers;
    for (const LookPart& p : look.parts) {
        Node* parent = isAnchor(p.parent) ? anchors.at(p.parent) : built.at(p.parent);
        Node* n = parent->createChild(p.name);
        n->transform().setLocalPosition(p.position);
        n->transform().setLocalRotation(p.rotation);
        n->transform().setLocalScale(p.scale);
        if (p.hidden) n->setActive(false);
        auto* r = n->addComponent<MeshRenderer>();
        renderers.push_back(r);
        r->mesh = p.mesh;
        for (const auto& slotName : p.materials) {
            const LookSlot& slot = look.slots.at(slotName);
            MaterialPtr m;
            // Share decides who sees a change to the material. If three parts use one slot, All
            // gives them the look's own material, Vehicle one copy between the three, and Part a
            // copy each.
            switch (slot.share) {
                case LookSlot::Share::All: m = slot.material; break;
                case LookSlot::Share::Vehicle:
                    // Indexing creates an empty entry the first time a slot is met; that null is
                    // the signal to make the copy which later parts reuse.
                    m = vehicleMaterials[slotName];
                    if (!m) m = vehicleMaterials[slotName] = std::make_shared<Material>(*slot.material);
                    break;
                case LookSlot::Share::Part: m = std::make_shared<Material>(*slot.material); break;
            }
            r->sharedMaterials.push_back(std::move(m));
        }
        built[p.name] = n;
    }
    // The merged model needs the bones in modelBones order and the renderers in part order, the
    // orders mergeLook numbered them by. The anchors looked up here passed the check at the top.
    if (look.model) {
        std::vector<Node*> bones;
        for (const std::string& a : look.modelBones) bones.push_back(anchors.at(a));
        // The chassis carries the merged renderer whenever the vehicle has that anchor, even if no
        // part hangs on it; otherwise the first anchor in use does.
        Node* holder = anchors.count("chassis") ? anchors.at("chassis") : bones.front();
        holder->addComponent<MergedRenderer>()->bind(look.model, bones, renderers);
    }
    return true;
}

// Makes plain nodes to stand in for a rig's anchors, places them by the look's stand poses and
// hangs the parts on them. The anchors are direct children of the root, so their poses do not
// build on one another. On failure the root is released with whatever was already under it.
std::unique_ptr<Node> buildStandingLook(const VehicleLook& look, const std::string& name, std::string& error) {
    auto root = Node::create(name);
    LookAnchors anchors;
    for (const std::string& a : look.anchorsUsed()) {
        auto pose = look.stand.find(a);
        // Only the chassis may go without a stand entry: it is the root itself and then keeps the
        // root's initial pose. If the file does give it one, that pose moves the whole stand.
        if (pose == look.stand.end() && a != "chassis") {
            error = look.file + ": stand." + a + ": missing (the parts hang on it)";
            return nullptr;
        }
        Node* n = a == "chassis" ? root.get() : root->createChild(a);
        if (pose != look.stand.end()) {
            n->transform().setLocalPosition(pose->second.position);
            n->transform().setLocalRotation(quatFromEuler(pose->second.rotation));
        }
        anchors[a] = n;
    }
    if (!buildVehicleLook(look, anchors, error)) return nullptr;
    return root;
}

}  // namespace dl
