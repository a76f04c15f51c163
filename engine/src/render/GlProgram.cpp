#include "render/GlProgram.h"

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "render/GlProgramCache.h"

namespace engine {

namespace {

// The bodies use only what GLSL 3.30 core and GLSL ES 3.00 share. World positions are
// declared highp where they are used, so fog and the floor grid stay exact on GPUs
// whose mediump is 16-bit.
const char* const DESKTOP_HEADER = "#version 330 core\n";
const char* const GLES_HEADER = "#version 300 es\nprecision mediump float;\n";
// Mesa's software rasterisers lower mediump to 16-bit floats, which the CPU does not
// have: every use pays two conversions, and a GLES frame cost 1.55x the same desktop
// GL frame. On them full precision is the fast one.
const char* const GLES_SOFTWARE_HEADER = "#version 300 es\nprecision highp float;\n";

// The compiler's or linker's message about a shader or a program.
template <typename GetParameter, typename GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

const char* Header(bool gles) {
  if (!gles) return DESKTOP_HEADER;
  return SoftwareRasteriser() ? GLES_SOFTWARE_HEADER : GLES_HEADER;
}

GLuint CompileStage(const char* name, GLenum stage, const char* body, bool gles, const char* defines) {
  GLuint shader = glCreateShader(stage);
  const char* header = Header(gles);
  const char* sources[3] = {header, defines, body};
  glShaderSource(shader, 3, sources, nullptr);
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

bool SoftwareRasteriser() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
}

GlProgram::~GlProgram() {
  if (_program) glDeleteProgram(_program);
}

void GlProgram::BindBlock(const char* name, GLuint binding) const {
  const GLuint index = glGetUniformBlockIndex(_program, name);
  if (index != GL_INVALID_INDEX) glUniformBlockBinding(_program, index, binding);
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, bool gles,
                      const char* defines) {
  const char* header = Header(gles);
  const GlProgramCache cache(std::string(header) + '\0' + defines + '\0' + vertexBody + '\0' + fragmentBody);
  if (GLuint loaded = cache.Load()) {
    if (_program) glDeleteProgram(_program);
    _program = loaded;
    return true;
  }
  GlProgramCache::CountCompiled();
  GLuint vs = CompileStage(name, GL_VERTEX_SHADER, vertexBody, gles, defines);
  GLuint fs = vs ? CompileStage(name, GL_FRAGMENT_SHADER, fragmentBody, gles, defines) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  cache.BeforeLink(program);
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
  cache.Store(program);
  if (_program) glDeleteProgram(_program);
  _program = program;
  return true;
}

namespace shaders {

// Lighting, fog and the material colour are worked out per vertex, and the plain
// variant's fragment stage only writes the interpolated colour: on software GL the
// fragment stage is what a frame pays for, and the primitives are tessellated finely
// enough (the floor plane too) for Lambert light and fog to interpolate smoothly.
// Light: one directional light (Lambert) plus an ambient term tinted brighter towards
// the sky; fog: squared-exponential towards the clear colour. The result is
// colour * light * (1 - fog) + fogColour * fog; the grid variant scales the first term
// per fragment.
// Meshes are drawn instanced: each instance of a draw's block brings its model matrix,
// the normal matrix (its first column's w is 1 for unlit materials) and its colour.
const char* const MESH_GRID = "#define GRID 1\n";

// The frame's values every vertex stage reads, one std140 block written once per frame
// (GlRenderer's FrameBlock mirrors it).
#define AIMWELL_FRAME_BLOCK                                  \
  "layout(std140) uniform Frame {\n"                         \
  "  highp mat4 uViewProj;\n"                                \
  "  highp vec4 uCameraPos;\n" /* xyz */                     \
  "  vec4 uLightDir;\n"        /* xyz: the way light goes */ \
  "  vec4 uLightColor;\n"      /* rgb */                     \
  "  vec4 uAmbient;\n"         /* rgb */                     \
  "  vec4 uFog;\n"             /* rgb: colour, a: density */ \
  "  vec4 uScreen;\n"          /* xy: the window, pixels */  \
  "};\n"

const char* const MESH_VERTEX = AIMWELL_FRAME_BLOCK R"(
struct Instance {
  highp mat4 model;
  vec4 normal0;
  vec4 normal1;
  vec4 normal2;
  vec4 color;
};
layout(std140) uniform Draw {
  Instance uInstances[128];
};
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
out vec4 vColor;
#ifdef GRID
out highp vec2 vFloor;
out vec3 vFogAdd;
#endif
void main() {
  highp vec4 world = uInstances[gl_InstanceID].model * vec4(aPosition, 1.0);
  vec4 normal0 = uInstances[gl_InstanceID].normal0;
  vec4 color = uInstances[gl_InstanceID].color;
  vec3 light = vec3(1.0);
  if (normal0.w == 0.0) {
    mat3 normalMatrix = mat3(normal0.xyz, uInstances[gl_InstanceID].normal1.xyz, uInstances[gl_InstanceID].normal2.xyz);
    vec3 n = normalize(normalMatrix * aNormal);
    float diffuse = max(dot(n, -uLightDir.xyz), 0.0);
    light = uAmbient.rgb * (0.8 + 0.2 * n.y) + uLightColor.rgb * diffuse;
  }
  highp float d = distance(world.xyz, uCameraPos.xyz) * uFog.a;
  float fog = clamp(1.0 - exp(-d * d), 0.0, 1.0);
#ifdef GRID
  vFloor = world.xz;
  vColor = vec4(color.rgb * light * (1.0 - fog), color.a);
  vFogAdd = uFog.rgb * fog;
#else
  vColor = vec4(color.rgb * light * (1.0 - fog) + uFog.rgb * fog, color.a);
#endif
  gl_Position = uViewProj * world;
}
)";

// The grid variant: a faint checker of 1 m tiles with anti-aliased lines.
const char* const MESH_FRAGMENT = R"(
in vec4 vColor;
#ifdef GRID
in highp vec2 vFloor;
in vec3 vFogAdd;
#endif
out vec4 fragColor;
void main() {
#ifdef GRID
  highp vec2 w = max(fwidth(vFloor), vec2(1e-4));
  highp vec2 edge = abs(fract(vFloor) - 0.5);
  vec2 line = smoothstep(0.5 - 1.5 * w, 0.5 - 0.25 * w, edge);
  float checker = mod(floor(vFloor.x) + floor(vFloor.y), 2.0);
  float shade = (1.0 - 0.06 * checker) * (1.0 - 0.22 * max(line.x, line.y));
  fragColor = vec4(vColor.rgb * shade + vFogAdd, vColor.a);
#else
  fragColor = vColor;
#endif
}
)";

const char* const PARTICLE_VERTEX = AIMWELL_FRAME_BLOCK R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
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

const char* const OVERLAY_VERTEX = AIMWELL_FRAME_BLOCK R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Plain quads (panels, bars) and textured ones (sprites, glyphs) are separate
// variants: large plain quads cover much of the screen, and a software rasteriser would
// run a texture fetch for them even behind a uniform branch.
const char* const OVERLAY_TEXTURED = "#define TEXTURED 1\n";

const char* const OVERLAY_FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  fragColor = texture(uTexture, vUv) * vColor;
#else
  fragColor = vColor;
#endif
}
)";

#undef AIMWELL_FRAME_BLOCK

}  // namespace shaders

}  // namespace engine
