#pragma once
// Dirt-bike paint: the paint set of "numcol" on the painted parts, and for set 6 the free colour of
// "rv", "gv", "bv" on the two overlays, which every other set hides.
#include <array>

#include "garage/AppearanceTables.h"
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace dl {

class Node;

class colores : public Behaviour {
    int num = 0;
    float rv = 0, gv = 0, bv = 0;

public:
    Node* moto = nullptr;    // main painted part
    Node* motocc = nullptr;  // its free-colour overlay
    Node* face = nullptr;    // second painted part
    Node* facecc = nullptr;  // its free-colour overlay
    Node* susp = nullptr;    // painted suspension
    MaterialPtr mat1, mat2, mat3, mat4, mat5, mat6, mat7;

    // Paint set -> position in mat1 ... mat7. Set 6 is the free colour, painted over mat5.
    static constexpr std::array<int, 7> paintSlots{0, 1, 2, 3, 5, 6, 4};
    static constexpr int freeColourSet = 6;

    void frameTick() override;
    // Dresses the parts for a paint set and free colour, whatever their source.
    void apply(int paint, const Vec4& freeColour);

private:
    RequiredFields missing_;
};

}  // namespace dl
