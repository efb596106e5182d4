#include <vector>
#include "platform/ui/Button.h"
#include <btBulletDynamicsCommon.h>
#include "Wheel.h"
