/*
 * A stateless behaviour whose methods each load a scene, leaving the stored play mode alone.
 */
#pragma once
#include "platform/engine/Behaviour.h"

namespace dl {

class menu : public Behaviour {
public:
    void Play();
    void GoOnline();
};

}  // namespace dl
