#pragma once
// The collision world (no rigid-body dynamics), in one include: colliders, queries
// against layer masks, and the capsule character mover.

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Raycast.h"
