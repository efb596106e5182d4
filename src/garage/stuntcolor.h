#pragma once
// Stunt-bike colours: the frame and rims of "stconum" and the plastics of "stconumpl", tinting the
// shared materials themselves. The two are independent: an unknown frame value still paints the
// plastics.
#include <array>

#include "garage/AppearanceTables.h"
#include "garage/RequiredFields.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace dl {

class stuntcolor : public Behaviour {
public:
    MaterialPtr llanta;            // rims
    MaterialPtr chasis;            // frame
    MaterialPtr pt2s, pt3s, pt4s;  // plastics
    Vec4 stuntcolor1{1, 1, 1, 1}, stuntcolor2{1, 1, 1, 1}, stuntcolor3{1, 1, 1, 1}, stuntcolor4{1, 1, 1, 1},
        stuntcolor5{1, 1, 1, 1}, stuntcolor6{1, 1, 1, 1}, stuntcolor7{1, 1, 1, 1}, stuntcolor8{1, 1, 1, 1};

private:
    int stconum = 0, stconumpl = 0;

public:
    // Frame value -> position in stuntcolor1 ... stuntcolor8.
    static constexpr std::array<int, 8> frameSlots{4, 0, 1, 2, 3, 5, 6, 7};
    // Plastics value -> position in stuntcolor1 ... stuntcolor8.
    static constexpr std::array<int, 8> plasticsSlots{7, 0, 1, 2, 3, 4, 5, 6};

    void physicsStep() override;
    void apply(int frame, int plastics);

private:
    RequiredFields missing_;
};

}  // namespace dl
