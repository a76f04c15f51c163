/*
 * Writes and reads PNG files as tightly packed RGBA, four bytes a pixel, and saves the renderer's
 * last frame that way. Failures come back as a Status or Result naming the path. The stb code is
 * compiled into this source file as static functions.
 */
#include "engine/render/Screenshot.h"

#include <cstring>

#include "engine/render/Render.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

Status WritePng(const std::string& path, const unsigned char* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return Status::Failure("no pixels to write to " + path);
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4))
    return Status::Failure("could not write " + path);
  return {};
}

Status WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height) {
  // Widened before multiplying so that large sizes do not overflow int. A zero size passes here
  // and is refused by the pointer overload.
  if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
    return Status::Failure("pixel buffer too small for " + path);
  return WritePng(path, rgba.data(), width, height);
}

Result<Sprite> ReadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds; channels receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) return Result<Sprite>::Failure("could not read " + path + ": " + stbi_failure_reason());
  Sprite s;
  s.width = w;
  s.height = h;
  // Copied because stb owns the buffer, which is freed next.
  s.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  stbi_image_free(data);
  return s;
}

Status SaveScreenshot(Renderer& renderer, const std::string& path) {
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  if (!renderer.ReadPixels(rgba, w, h)) return Status::Failure("no rendered frame to save to " + path);
  return WritePng(path, rgba, w, h);
}

}  // namespace engine
