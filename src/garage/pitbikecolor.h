#pragma once
// Pit-bike colour of "pbnum", tinting each painted part's own material instance.
#include <array>

#include "garage/AppearanceTables.h"
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace dl {

class MeshRenderer;

class pitbikecolor : public Behaviour {
public:
    MeshRenderer* depositopb = nullptr;  // tank
    MeshRenderer* pl1pb = nullptr;       // plastics
    MeshRenderer* pl2pb = nullptr;
    MeshRenderer* pl3pb = nullptr;
    MeshRenderer* nospb = nullptr;
    Vec4 pbcolor1{1, 1, 1, 1}, pbcolor2{1, 1, 1, 1}, pbcolor3{1, 1, 1, 1}, pbcolor4{1, 1, 1, 1}, pbcolor5{1, 1, 1, 1};

private:
    int pbnum = 0;

public:
    // Pit-bike colour -> position in pbcolor1 ... pbcolor5.
    static constexpr std::array<int, 5> colourSlots{1, 0, 2, 3, 4};

    void physicsStep() override;
    void apply(int colour);

private:
    RequiredFields missing_;
};

}  // namespace dl
