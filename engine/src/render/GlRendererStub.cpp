// Replaced by the GL renderer.
#include "engine/core/Log.h"
#include "engine/render/Render.h"
namespace engine {
std::unique_ptr<Renderer> CreateGlRenderer(bool) {
  Log::Error("OpenGL rendering is not available in this build");
  return nullptr;
}
}  // namespace engine
