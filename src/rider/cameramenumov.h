#pragma once
// The garage camera: glides between a view of the vehicle and one of the rider and switches the
// matching option panels and tabs.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace dl {

class Image;
class Node;
class Text;

class cameramenumov : public Behaviour {
public:
    bool rid = false;
    Image* menu = nullptr;
    Image* bikbutt = nullptr;
    Image* ributt = nullptr;
    Text* bitx = nullptr;
    Text* ritx = nullptr;
    Vec4 colorselect{1, 0.55f, 0.1f, 1};
    Vec4 darkcol{0.12f, 0.12f, 0.14f, 1};
    Node* menubike = nullptr;
    Node* menurider = nullptr;
    Node* menusetup = nullptr;

    static constexpr Vec3 kRiderView{-0.29f, 0.85f, -2.15f};
    static constexpr Vec3 kBikeView{-0.9f, 1.65f, -3.0f};

    void physicsStep() override;
    void Bike() { rid = false; }
    void Rider() { rid = true; }
};

}  // namespace dl
