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
  /// Reads uniform block `name` from binding point `binding` (GLSL 3.30 and ES 3.00
  /// cannot say it in the source). A block the program does not use is left alone.
  /// Call after every Build: linking, or loading a binary, resets it.
  void BindBlock(const char* name, GLuint binding) const;

 private:
  GLuint _program = 0;
};

/// True on Mesa's software rasterisers (llvmpipe, softpipe), read from the current
/// context: they pay differently than GPUs for precision and filtering.
bool SoftwareRasteriser();

/// The uniform blocks' binding points, one buffer range each. FRAME: the frame's own
/// values (FRAME_BLOCK below), written once per frame; DRAW: the instances of one draw.
constexpr GLuint FRAME_BLOCK_BINDING = 0;
constexpr GLuint DRAW_BLOCK_BINDING = 1;
/// Instances one draw's block holds: 16 KiB of 128-byte instances, the least block
/// size GL 3.3, GLES 3.0 and WebGL 2 all allow.
constexpr int DRAW_BLOCK_INSTANCES = 128;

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
