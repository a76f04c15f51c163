#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Camera* Camera::main() {
  // Walked without allocating: the renderer asks every frame.
  Camera* found = nullptr;
  ForEachObjectOfType<Camera>([&found](Camera* c) {
    if (!found && c->enabled() && c->gameObject()->CompareTag("MainCamera")) found = c;
  });
  return found;
}

}  // namespace engine
