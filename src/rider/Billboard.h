#pragma once
// Keeps a label facing the camera.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace dl {

class Camera;

class Billboard : public Behaviour {
public:
    void frameTick() override;
    RemoteRole remoteRole() const override { return RemoteRole::Kept; }

private:
    Ref<Camera> cam;  // found lazily; a destroyed camera is looked for again
};

}  // namespace dl
