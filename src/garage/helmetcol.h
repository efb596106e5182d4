#pragma once
// Helmet and goggles: the helmet colour of "hnumcol" (9: the free colour of "rvh", "gvh", "bvh"),
// the "ROX" design material for helmet 9, and the goggles colour of "hnumcolgss".
#include <array>

#include "garage/AppearanceTables.h"
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace dl {

class MeshRenderer;
class Node;

class helmetcol : public Behaviour {
public:
    Node* casco = nullptr;  // the helmet; its renderer is on it or below it

private:
    MeshRenderer* rendhel = nullptr;

public:
    MaterialPtr glass;  // goggles, shared: tinted in place
    Vec4 hcolor1 = helmetColours[0].rgba(), hcolor2 = helmetColours[1].rgba(), hcolor3 = helmetColours[2].rgba(),
         hcolor4 = helmetColours[3].rgba(), hcolor5 = helmetColours[4].rgba(), hcolor6 = helmetColours[5].rgba(),
         hcolor7 = helmetColours[6].rgba(), hcolor8 = helmetColours[7].rgba(), hcolor9 = helmetColours[8].rgba();
    Vec4 glasscol1{1, 1, 1, 1}, glasscol2{1, 1, 1, 1}, glasscol3{1, 1, 1, 1};

private:
    int hlnum = 0, hlnumgss = 0;

public:
    MeshRenderer* rendreal = nullptr;  // the helmet renderer whose whole material is the design
    MaterialPtr matfox;                // design of helmet 9
    MaterialPtr matnor;                // design of every other helmet value

    // Helmet 0-8 -> position in hcolor1 ... hcolor9; 9 is the free colour.
    static constexpr std::array<int, 9> helmetSlots{0, 1, 2, 3, 4, 5, 6, 7, 8};
    static constexpr int freeColourHelmet = 9;
    // Goggles 0-2 -> position in glasscol1 ... glasscol3.
    static constexpr std::array<int, 3> gogglesSlots{0, 1, 2};

    void physicsStep() override;
    void apply(int helmet, int goggles, const Vec4& freeColour);

private:
    RequiredFields missing_;
};

}  // namespace dl
