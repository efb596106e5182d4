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
    // On a window taller than wide: further back, wider and looking down, so the vehicle and the
    // rider stand whole in the top half, over the pickers.
    static constexpr Vec3 kRiderViewUpright{0.58f, 0.7f, -3.0f};
    static constexpr Vec3 kBikeViewUpright{-0.7f, 0.85f, -5.0f};
    static constexpr Vec3 kUprightTurn{15, 12, 0};
    static constexpr float kUprightFieldOfView = 70;
    // A landscape window narrower than this (800 × 600) widens the view upwards and downwards
    // rather than losing its sides, so what stands clear of the pickers' column stays clear.
    static constexpr float kWidestAspect = 16.0f / 9.0f;

    void physicsStep() override;
    void Bike() { rid = false; }
    void Rider() { rid = true; }

private:
    void frame(Vec2 screen);
    bool framed_ = false, upright_ = false;
    Quat landscapeTurn_{};
    float landscapeFieldOfView_ = 0;
};

}  // namespace dl
