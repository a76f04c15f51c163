#pragma once
// A linked GL shader program built from one shared GLSL body per stage, compiled as
// GLSL 3.30 core or GLSL ES 3.00 by the header put in front of it. Variants of one body
// differ by `defines` (lines of "#define NAME") placed after the header.

#include <epoxy/gl.h>

#include <string>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; logs the compiler's or linker's message and returns false on failure.
  bool Build(const char* name, const char* vertexBody, const char* fragmentBody, bool gles, const char* defines = "");
  GLuint id() const { return _program; }
  /// -1 (and GL ignores the uniform) when the program has no such active uniform.
  GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

 private:
  GLuint _program = 0;
};

/// True on Mesa's software rasterisers (llvmpipe, softpipe), read from the current
/// context: they pay differently than GPUs for precision and filtering.
bool SoftwareRasteriser();

namespace shaders {
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;
extern const char* const OVERLAY_VERTEX;
extern const char* const OVERLAY_FRAGMENT;
extern const char* const OVERLAY_TEXTURED;  // define for the overlay's textured variant
extern const char* const MESH_GRID;         // define for the mesh variant with the floor grid
}  // namespace shaders

}  // namespace engine
