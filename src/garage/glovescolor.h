#pragma once
// Gloves of "glovnum": 0 none, 1 black, 2 white, each a whole material of the rider's renderer.
#include <array>

#include "garage/AppearanceTables.h"
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/render/Material.h"

namespace dl {

class MeshRenderer;

class glovescolor : public Behaviour {
public:
    MeshRenderer* riderrender = nullptr;
    MaterialPtr glnone, gblack, gwhite;

private:
    int glovnum = 0;

public:
    // Gloves value -> position in glnone, gblack, gwhite.
    static constexpr std::array<int, 3> glovesSlots{0, 1, 2};

    void physicsStep() override;
    void apply(int gloves);

private:
    RequiredFields missing_;
};

}  // namespace dl
