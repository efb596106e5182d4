#pragma once
// Quad colour of "quanum", tinting the body renderer's own material instance.
#include <array>

#include "garage/AppearanceTables.h"
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace dl {

class MeshRenderer;

class quadcolor : public Behaviour {
public:
    MeshRenderer* qucol = nullptr;
    Vec4 qadcolor1{1, 1, 1, 1}, qadcolor2{1, 1, 1, 1}, qadcolor3{1, 1, 1, 1}, qadcolor4{1, 1, 1, 1},
        qadcolor5{1, 1, 1, 1}, qadcolor6{1, 1, 1, 1}, qadcolor7{1, 1, 1, 1};

private:
    int quanum = 0;

public:
    // Quad colour -> position in qadcolor1 ... qadcolor7.
    static constexpr std::array<int, 7> colourSlots{1, 0, 2, 3, 4, 5, 6};

    void physicsStep() override;
    void apply(int colour);

private:
    RequiredFields missing_;
};

}  // namespace dl
