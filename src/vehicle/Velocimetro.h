#pragma once
// The speedometer label: speed × 4, truncated, refreshed once a second of real time.
#include "platform/engine/Behaviour.h"
#include "platform/engine/MissingReference.h"

namespace dl {

class RigidBody;
class Text;

class Velocimetro : public Behaviour {
public:
    RigidBody* Personaje = nullptr;
    float _hudRefreshRate = 1;
    double _timer = 0;
    Text* Speedvelociti = nullptr;
    float speed = 0;

    void frameTick() override;

private:
    MissingReference missing_;
};

}  // namespace dl
