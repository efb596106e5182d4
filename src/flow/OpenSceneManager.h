/*
 * A component that opens whichever scene its caller names.
 */
#pragma once
#include <string>

#include "platform/engine/Behaviour.h"

namespace dl {

class OpenSceneManager : public Behaviour {
public:
    void OpenScene(const std::string& name);
};

}  // namespace dl
