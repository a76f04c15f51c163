#pragma once
// What the game sees of rendering, in one include: meshes with their own material
// colour, the camera, a directional light, particle systems and the Renderer service.

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
