#pragma once
// Sport-bike colour of "sportnum", tinting the own instance of the bike renderer's second material.
#include <array>

#include "garage/AppearanceTables.h"
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace dl {

class MeshRenderer;

class sportcolor : public Behaviour {
public:
    MeshRenderer* sporcolren = nullptr;  // needs at least two materials; the second is the paint
    Vec4 sporcolor1{1, 1, 1, 1}, sporcolor2{1, 1, 1, 1}, sporcolor3{1, 1, 1, 1}, sporcolor4{1, 1, 1, 1},
        sporcolor5{1, 1, 1, 1}, sporcolor6{1, 1, 1, 1}, sporcolor7{1, 1, 1, 1};

private:
    int sportnum = 0;

public:
    // Sport colour -> position in sporcolor1 ... sporcolor7.
    static constexpr std::array<int, 7> colourSlots{0, 1, 2, 3, 4, 5, 6};
    static constexpr std::size_t paintMaterial = 1;

    void physicsStep() override;
    void apply(int colour);

private:
    RequiredFields missing_;
};

}  // namespace dl
