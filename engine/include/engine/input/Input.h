#pragma once
// Input, in one include: the InputSystem service with its actions, touches, gyroscope,
// cursor and screen, and PlayerInput, which binds actions to components.

#include "engine/input/Cursor.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputValue.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/Screen.h"
#include "engine/input/Touch.h"
