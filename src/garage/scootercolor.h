#pragma once
// Scooter colour of "scutcnu", tinting the shared plastics and headlight materials themselves.
#include <array>

#include "garage/AppearanceTables.h"
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace dl {

class scootercolor : public Behaviour {
public:
    MaterialPtr plastic3, plastic5;
    MaterialPtr faro;  // headlight
    Vec4 stuntcolor1{1, 1, 1, 1}, stuntcolor2{1, 1, 1, 1}, stuntcolor3{1, 1, 1, 1}, stuntcolor4{1, 1, 1, 1},
        stuntcolor5{1, 1, 1, 1}, stuntcolor6{1, 1, 1, 1}, stuntcolor7{1, 1, 1, 1};

private:
    int scutcnu = 0;

public:
    // Scooter colour -> position in stuntcolor1 ... stuntcolor7.
    static constexpr std::array<int, 7> colourSlots{0, 1, 2, 3, 4, 5, 6};

    void physicsStep() override;
    void apply(int colour);

private:
    RequiredFields missing_;
};

}  // namespace dl
