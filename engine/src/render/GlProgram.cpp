#include "render/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The bodies use only what GLSL 3.30 core and GLSL ES 3.00 share. World positions are
// declared highp where they are used, so fog and the floor grid stay exact on GPUs
// whose mediump is 16-bit.
const char* const DESKTOP_HEADER = "#version 330 core\n";
const char* const GLES_HEADER = "#version 300 es\nprecision mediump float;\n";

// The compiler's or linker's message about a shader or a program.
template <typename GetParameter, typename GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

GLuint CompileStage(const char* name, GLenum stage, const char* body, bool gles) {
  GLuint shader = glCreateShader(stage);
  const char* sources[2] = {gles ? GLES_HEADER : DESKTOP_HEADER, body};
  glShaderSource(shader, 2, sources, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error(std::string("Shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " failed to compile: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, bool gles) {
  GLuint vs = CompileStage(name, GL_VERTEX_SHADER, vertexBody, gles);
  GLuint fs = vs ? CompileStage(name, GL_FRAGMENT_SHADER, fragmentBody, gles) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    Log::Error(std::string("Shader ") + name +
               " failed to link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog));
    glDeleteProgram(program);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

namespace shaders {

// Lighting and fog are worked out per vertex: on software GL the fragment stage is
// what a frame pays for, and the primitives are tessellated finely enough (the floor
// plane too) for Lambert light and fog to interpolate smoothly.
// Light: one directional light (Lambert) plus an ambient term tinted brighter towards
// the sky; fog: squared-exponential towards the clear colour.
const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform highp mat4 uModel;
uniform highp mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform highp vec3 uCameraPos;
uniform float uFogDensity;
uniform int uUnlit;
out highp vec2 vFloor;
out vec3 vLight;
out float vFog;
void main() {
  highp vec4 world = uModel * vec4(aPosition, 1.0);
  vFloor = world.xz;
  if (uUnlit != 0) {
    vLight = vec3(1.0);
  } else {
    vec3 n = normalize(uNormalMatrix * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vLight = uAmbient * (0.8 + 0.2 * n.y) + uLightColor * diffuse;
  }
  highp float d = distance(world.xyz, uCameraPos) * uFogDensity;
  vFog = 1.0 - exp(-d * d);
  gl_Position = uViewProj * world;
}
)";

// The optional floor grid: a faint checker of 1 m tiles with anti-aliased lines.
const char* const MESH_FRAGMENT = R"(
in highp vec2 vFloor;
in vec3 vLight;
in float vFog;
uniform vec4 uColor;
uniform vec3 uFogColor;
uniform int uGrid;
out vec4 fragColor;
void main() {
  vec3 base = uColor.rgb;
  if (uGrid != 0) {
    highp vec2 w = max(fwidth(vFloor), vec2(1e-4));
    highp vec2 edge = abs(fract(vFloor) - 0.5);
    vec2 line = smoothstep(0.5 - 1.5 * w, 0.5 - 0.25 * w, edge);
    float checker = mod(floor(vFloor.x) + floor(vFloor.y), 2.0);
    base *= (1.0 - 0.06 * checker) * (1.0 - 0.22 * max(line.x, line.y));
  }
  fragColor = vec4(mix(base * vLight, uFogColor, clamp(vFog, 0.0, 1.0)), uColor.a);
}
)";

const char* const PARTICLE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform highp mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Additive (blend one, one): a soft disc whose brightness is the colour times alpha.
const char* const PARTICLE_FRAGMENT = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float falloff = 1.0 - smoothstep(0.35, 1.0, length(vCorner));
  float a = vColor.a * falloff;
  fragColor = vec4(vColor.rgb * a, a);
}
)";

const char* const OVERLAY_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const OVERLAY_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uTextured;
out vec4 fragColor;
void main() {
  // Plain quads (panels, bars) skip the texture fetch: large ones cover much of the screen.
  fragColor = uTextured != 0 ? texture(uTexture, vUv) * vColor : vColor;
}
)";

}  // namespace shaders

}  // namespace engine
