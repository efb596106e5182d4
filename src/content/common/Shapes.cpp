#include "content/common/Shapes.h"

#include "platform/render/MeshRenderer.h"

namespace dl::shapes {

Node* part(Node& parent, const std::string& name, MeshPtr mesh, const Vec4& color, const Vec3& position,
           const Vec3& eulerDegrees) {
    Node* n = parent.createChild(name);
    n->transform().setLocalPosition(position);
    n->transform().setLocalRotation(quatFromEuler(eulerDegrees));
    n->addComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(name, color));
    return n;
}

}  // namespace dl::shapes
