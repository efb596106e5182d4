#pragma once
// Kart body colour of "kartcolor": one of four whole materials of the body renderer.
#include <array>

#include "garage/AppearanceTables.h"
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"

namespace dl {

class MeshRenderer;

class kartcolor : public Behaviour {
public:
    MeshRenderer* chasis = nullptr;
    MaterialPtr mat1, mat2, mat3, mat4;

    // Kart colour -> position in mat1 ... mat4.
    static constexpr std::array<int, 4> bodySlots{0, 1, 2, 3};

    void physicsStep() override;
    void apply(int colour);

private:
    RequiredFields missing_;
};

}  // namespace dl
