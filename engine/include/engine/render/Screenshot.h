#pragma once
// PNG files: screenshots of the rendered frame and reference pictures for tests.

#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/Draw2D.h"

namespace engine {

class Renderer;

/// Writes tightly packed RGBA rows (top row first) as a PNG file.
Status WritePng(const std::string& path, const unsigned char* rgba, int width, int height);
Status WritePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height);
/// Reads a PNG (any channel layout) as RGBA rows, top row first. A missing or
/// corrupt file is an error.
Result<Sprite> ReadPng(const std::string& path);
/// Reads the renderer's last frame and writes it; an error when the renderer has no
/// pixels (the null renderer) or the file cannot be written.
Status SaveScreenshot(Renderer& renderer, const std::string& path);

}  // namespace engine
