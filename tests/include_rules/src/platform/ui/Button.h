#pragma once
#include "vehicle/Wheel.h"
