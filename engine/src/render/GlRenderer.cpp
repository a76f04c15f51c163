#include "render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <iterator>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Trig.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Mesh.h"
#include "render/FontAtlases.h"
#include "render/FrameHash.h"

namespace engine {

namespace {

constexpr PrimitiveType ALL_PRIMITIVES[6] = {PrimitiveType::Cube,     PrimitiveType::Sphere, PrimitiveType::Capsule,
                                             PrimitiveType::Cylinder, PrimitiveType::Plane,  PrimitiveType::Quad};

bool ContextUsable(bool gles) {
  const bool desktop = epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  if (gles && desktop) {
    Log::Error("GL renderer: a GLES context was asked for but the current context is desktop OpenGL");
    return false;
  }
  if (!gles && !desktop) {
    Log::Error("GL renderer: a desktop OpenGL context was asked for but the current context is OpenGL ES");
    return false;
  }
  const int needed = gles ? 30 : 33;
  if (version < needed) {
    Log::Error("GL renderer: the context has version " + std::to_string(version / 10) + "." +
               std::to_string(version % 10) + (gles ? ", OpenGL ES 3.0 is needed" : ", OpenGL 3.3 is needed"));
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(bool gles) {
  if (!ContextUsable(gles)) return nullptr;
  auto renderer = std::make_unique<GlRenderer>(gles);
  if (!renderer->Init()) {
    Log::Error("GL renderer: initialisation failed; nothing will be drawn");
    return nullptr;
  }
  return renderer;
}

GlRenderer::~GlRenderer() {
  if (_lastFrameFence) glDeleteSync(_lastFrameFence);
  if (_meshVbo) glDeleteBuffers(1, &_meshVbo);
  if (_meshIbo) glDeleteBuffers(1, &_meshIbo);
  if (_meshVao) glDeleteVertexArrays(1, &_meshVao);
  if (_particleVao) glDeleteVertexArrays(1, &_particleVao);
  if (_keptSceneFramebuffer) {
    glDeleteFramebuffers(1, &_keptSceneFramebuffer);
    glDeleteRenderbuffers(1, &_keptSceneRenderbuffer);
  }
  if (_sceneFramebuffer) {
    glDeleteFramebuffers(1, &_sceneFramebuffer);
    glDeleteRenderbuffers(2, _sceneRenderbuffers);
  }
}

bool GlRenderer::Init() {
  // Measured on llvmpipe at 1280x720: copying the kept picture into the window costs
  // 2.5 ms, drawing the whole 3D view of a session 1.4 ms. A GPU copies it for next to
  // nothing.
  _keepFrozenViews = !SoftwareRasteriser();
  _overlay.Init(_gles, &_quadIndices);
  if (Engine::Exists())
    _sceneLoaded = SceneManager::sceneLoaded().Subscribe([this](const std::string&) { PrepareForScene(); });
  _opaque.reserve(128);
  _grouped.reserve(128);
  _blended.reserve(32);
  _instances.reserve(160);
  _particleVertices.reserve(1024);
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    Log::Error("GL renderer: GL error " + std::to_string(error) + " while setting up");
    return false;
  }
  return true;
}

bool GlRenderer::MeshesReady() {
  if (_meshState != 0) return _meshState > 0;
  _meshState = -1;
  if (!_meshProgram.Build("mesh", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT, _gles)) return false;
  if (!_gridProgram.Build("mesh (grid)", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT, _gles, shaders::MESH_GRID))
    return false;
  for (auto [program, u] : {std::pair{&_meshProgram, &_meshUniforms}, std::pair{&_gridProgram, &_gridUniforms}}) {
    u->viewProj = program->Uniform("uViewProj");
    u->lightDir = program->Uniform("uLightDir");
    u->lightColor = program->Uniform("uLightColor");
    u->ambient = program->Uniform("uAmbient");
    u->cameraPos = program->Uniform("uCameraPos");
    u->fogColor = program->Uniform("uFogColor");
    u->fogDensity = program->Uniform("uFogDensity");
  }

  // Every primitive in one vertex and one index buffer.
  std::vector<MeshVertex> vertices;
  std::vector<GLuint> indices;
  for (PrimitiveType type : ALL_PRIMITIVES)
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
      MeshData m = BuildPrimitiveMesh(type, detail);
      auto base = static_cast<GLuint>(vertices.size());
      _meshes[static_cast<int>(type)][static_cast<int>(detail)] = {static_cast<GLsizei>(m.indices.size()),
                                                                   indices.size() * sizeof(GLuint)};
      vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
      for (std::uint32_t i : m.indices) indices.push_back(base + i);
    }
  glGenVertexArrays(1, &_meshVao);
  glGenBuffers(1, &_meshVbo);
  glGenBuffers(1, &_meshIbo);
  glBindVertexArray(_meshVao);
  glBindBuffer(GL_ARRAY_BUFFER, _meshVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _meshIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  // The per-instance attributes advance once per instance; DrawRun points them at its instances.
  for (GLuint a = 2; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  if (glGetError() != GL_NO_ERROR) {
    Log::Error("GL renderer: GL error while uploading the meshes; meshes will not be drawn");
    return false;
  }
  _meshState = 1;
  return true;
}

void GlRenderer::PrepareForScene() {
  // Called when a scene has just been built, at the end of the frame that loaded it:
  // the programs a session needs are built now, and the particle pass draws one
  // zero-area billboard so that the software rasteriser compiles its shader variant
  // here rather than in the frame of the first shot. The loaded fonts' atlases are
  // sent and kept, so the first frame of a panel in another face uploads nothing.
  // Nothing visible is drawn.
  if (!MeshesReady()) return;
  _overlay.Prepare();
  _overlay.KeepSprites(LoadedFontAtlases(), _framesRendered);
  if (_drawableWidth <= 0 || _drawableHeight <= 0) return;
  if (_keepFrozenViews) WarmKeptScene();
  if (_particlesWarm || !ParticlesReady()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, _drawableWidth, _drawableHeight);
  _particleVertices.assign(4, ParticleVertex{Vec3(0.0f), Vec2(0.0f), Color(0, 0, 0, 0)});
  DrawParticles(Mat4(1.0f));
  _particleVertices.clear();
  _particlesWarm = true;
}

void GlRenderer::SetKeepFrozenViews(bool keep) {
  _keepFrozenViews = keep;
  if (!keep) _keptSceneValid = false;
}

void GlRenderer::SetOneFrameInFlight(bool on) {
  _oneFrameInFlight = on;
  if (!on && _lastFrameFence) {
    glDeleteSync(_lastFrameFence);
    _lastFrameFence = nullptr;
  }
}

void GlRenderer::WaitForLastFrame() {
  if (!_lastFrameFence) return;
  // Far longer than any frame: a context that never signals (lost) costs one such wait
  // per frame rather than a hang.
  constexpr GLuint64 TIMEOUT_NANOSECONDS = 1'000'000'000;
  glClientWaitSync(_lastFrameFence, GL_SYNC_FLUSH_COMMANDS_BIT, TIMEOUT_NANOSECONDS);
  glDeleteSync(_lastFrameFence);
  _lastFrameFence = nullptr;
}

void GlRenderer::SetRenderScale(float scale) {
  _renderScale = std::isfinite(scale) ? std::clamp(scale, MIN_RENDER_SCALE, 1.0f) : 1.0f;
}

bool GlRenderer::SceneTargetReady(int width, int height) {
  if (_sceneFramebuffer && width == _sceneWidth && height == _sceneHeight) return true;
  if (!_sceneFramebuffer) {
    glGenFramebuffers(1, &_sceneFramebuffer);
    glGenRenderbuffers(2, _sceneRenderbuffers);
    // A GPU stretches the smaller view with bilinear filtering for free. A software
    // rasteriser filters every window pixel on the CPU: linear there costs more than the
    // smaller view saves (50% would be slower than 100%), so it copies the nearest pixel.
    _upscaleFilter = SoftwareRasteriser() ? GL_NEAREST : GL_LINEAR;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, _sceneRenderbuffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, _sceneRenderbuffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, _sceneFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _sceneRenderbuffers[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneRenderbuffers[1]);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // Logged once: the view is then drawn at full resolution.
    Log::Error("GL renderer: no framebuffer for the scaled 3D view; drawing it at full resolution");
    _renderScale = 1.0f;
    return false;
  }
  _sceneWidth = width;
  _sceneHeight = height;
  return true;
}

bool GlRenderer::ParticlesReady() {
  if (_particleState != 0) return _particleState > 0;
  _particleState = -1;
  if (!_particleProgram.Build("particle", shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT, _gles)) return false;
  _uParticleViewProj = _particleProgram.Uniform("uViewProj");
  glGenVertexArrays(1, &_particleVao);
  glBindVertexArray(_particleVao);
  _particleBuffer.Bind();
  FloatAttribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
  FloatAttribute(1, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, corner));
  FloatAttribute(2, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
  _quadIndices.BindFor(256);
  glBindVertexArray(0);
  _particleState = 1;
  return true;
}

const Camera* GlRenderer::FindCamera() const {
  if (const Camera* main = Camera::main()) return main;
  const Camera* first = nullptr;
  ForEachObjectOfType<Camera>([&first](Camera* c) {
    if (!first && c->enabled()) first = c;
  });
  return first;
}

GlRenderer::Lighting GlRenderer::FindLight() const {
  const Light* light = nullptr;
  ForEachObjectOfType<Light>([&light](Light* l) {
    if (!light && l->enabled()) light = l;
  });
  if (!light) {
    // No light in the scene: a sun from above, behind the left shoulder.
    const Color ambient = Light::DEFAULT_AMBIENT;
    return {Vector3::Normalized(Vec3(0.35f, -1.0f, 0.55f)), Vec3(1.0f), Vec3(ambient.r, ambient.g, ambient.b)};
  }
  const Vec3 dir = Vector3::Normalized(light->transform().forward());
  return {dir, Vec3(light->color.r, light->color.g, light->color.b) * light->intensity,
          Vec3(light->ambient.r, light->ambient.g, light->ambient.b)};
}

namespace {

// The index of the last quad that is plain, fully opaque and covers the whole screen
// (an opaque full-screen panel): it and the quads after it are all that shows, and the
// 3D view behind it is hidden. `covered` tells whether there is one.
std::size_t FirstVisibleQuad(const DrawList2D& list, int width, int height, bool& covered) {
  covered = false;
  std::size_t first = 0;
  const auto& quads = list.quads();
  for (std::size_t i = 0; i < quads.size(); ++i) {
    const Quad2D& q = quads[i];
    if (q.sprite || q.color.a < 1.0f) continue;
    const Vec2* c = q.corners;
    const bool axisAligned = c[0].x == c[3].x && c[1].x == c[2].x && c[0].y == c[1].y && c[2].y == c[3].y;
    if (!axisAligned) continue;
    const float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
    const float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
    if (x0 <= 0.0f && y0 <= 0.0f && x1 >= static_cast<float>(width) && y1 >= static_cast<float>(height)) {
      covered = true;
      first = i;
    }
  }
  return first;
}

const DrawList2D EMPTY_LIST;

}  // namespace

void GlRenderer::OnRender() {
  _lastFrameDrawn = false;
  if (_drawableWidth <= 0 || _drawableHeight <= 0) return;
  const int width = _drawableWidth, height = _drawableHeight;

  const Camera* camera = FindCamera();
  const Color bg = camera ? camera->backgroundColor : Camera::DEFAULT_BACKGROUND;
  const DrawList2D* list = &EMPTY_LIST;
  if (auto* overlay = Engine::Current().FindService<Overlay2D>()) list = &overlay->Build(width, height);
  bool covered = false;
  const std::size_t firstQuad = FirstVisibleQuad(*list, width, height, covered);

  // Everything the frame draws is gathered before any GL call, so that a frame equal
  // to the last one can be told and left undrawn.
  _opaque.clear();
  _blended.clear();
  _grouped.clear();
  _instances.clear();
  _particleVertices.clear();
  Mat4 viewProj(1.0f);
  Vec3 camPos(0.0f);
  Lighting light{};
  const bool drawScene = camera && !covered;
  // A render scale below 1 draws the 3D view into a smaller framebuffer that is then
  // stretched over the window; the 2D layer is always drawn at full resolution.
  const bool scaled = drawScene && _renderScale < 1.0f;
  const int sceneWidth =
      scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * _renderScale))) : width;
  const int sceneHeight =
      scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * _renderScale))) : height;
  if (drawScene) {
    camPos = camera->transform().position();
    const Quat camRot = glm::normalize(camera->transform().rotation());
    // The view looks along the camera's +z with +x right and +y up: a left-handed
    // projection keeps the game's frame on screen without mirroring.
    const Mat4 view = glm::mat4_cast(glm::conjugate(camRot)) * glm::translate(Mat4(1.0f), -camPos);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float fov = Mathf::Clamp(camera->fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad;
    const float nearPlane = std::max(camera->nearClipPlane, 1e-4f);
    const float farPlane = std::max(camera->farClipPlane, nearPlane * 2.0f);
    viewProj = glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane) * view;
    // Pixels that one metre covers one metre in front of the camera.
    const float pixelsPerMetre = 0.5f * static_cast<float>(sceneHeight) / Mathf::Tan(fov * 0.5f);
    CollectMeshes(camPos, pixelsPerMetre);
    CollectParticles(camRot);
    light = FindLight();
  }

  // The 3D view's own fingerprint: a view equal to the last drawn frame's is frozen (a
  // panel over a paused game or the results), and from its second frame on it is copied
  // from a kept picture instead of drawn again.
  std::uint64_t sceneHash = 0;
  if (drawScene) {
    FrameHash s;
    s.AddValue(width);
    s.AddValue(height);
    s.AddValue(sceneWidth);
    s.AddValue(sceneHeight);
    s.AddValue(bg);
    s.AddValue(viewProj);
    s.AddValue(light);
    s.AddValue(camera->fogDensity);
    s.Add(_instances.data(), _instances.size() * sizeof(Instance));
    s.Add(_particleVertices.data(), _particleVertices.size() * sizeof(ParticleVertex));
    sceneHash = s.value();
  }

  if (_skipUnchanged) {
    FrameHash h;
    h.AddValue(width);
    h.AddValue(height);
    h.AddValue(drawScene);
    h.AddValue(bg);
    h.AddValue(sceneHash);
    const auto& quads = list->quads();
    h.Add(quads.data() + firstQuad, (quads.size() - firstQuad) * sizeof(Quad2D));
    for (std::size_t i = firstQuad; i < quads.size(); ++i)
      if (const Sprite* sprite = quads[i].sprite) {
        h.AddValue(sprite->version);
        h.AddValue(sprite->rgba.data());
      }
    if (!_invalidated && _framesRendered > 0 && h.value() == _lastHash) return;  // the picture shown is this one
    _lastHash = h.value();
    _invalidated = false;
  }

  // The wait comes after the frame's gathering, so that work overlaps the last frame's fill.
  WaitForLastFrame();
  _frameWidth = width;
  _frameHeight = height;
  _overlay.Gather(*list, firstQuad, _framesRendered);
  const bool frozen = _keepFrozenViews && drawScene && _framesRendered > 0 && sceneHash == _lastSceneHash;
  _lastSceneHash = drawScene ? sceneHash : 0;
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (frozen && _keptSceneValid && sceneHash == _keptSceneHash) {
    // The kept picture of this very view takes the place of the clear and the 3D pass.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _keptSceneFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  } else {
    DrawScene(drawScene ? camera : nullptr, bg, viewProj, camPos, light, scaled, sceneWidth, sceneHeight);
    if (frozen && KeptSceneReady(width, height)) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _keptSceneFramebuffer);
      glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      // Some contexts refuse to copy out of the window (GLES and WebGL refuse a
      // multisampled window of another format): the view is then drawn every frame.
      if (glGetError() == GL_NO_ERROR) {
        _keptSceneHash = sceneHash;
        _keptSceneValid = true;
      } else {
        Log::Warning("GL renderer: the window's picture cannot be copied; a still 3D view is drawn every frame");
        _keepFrozenViews = false;
      }
    }
  }
  _overlay.Draw(_frameWidth, _frameHeight);

  if (_keepLastFrame) ReadBackBuffer(_keptFrame);
  if (_oneFrameInFlight) _lastFrameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  _lastFrameDrawn = true;
  ++_framesRendered;
}

void GlRenderer::DrawScene(const Camera* camera, Color bg, const Mat4& viewProj, Vec3 camPos, const Lighting& light,
                           bool scaled, int sceneWidth, int sceneHeight) {
  const int width = _frameWidth, height = _frameHeight;
  const bool intoScaled = scaled && SceneTargetReady(sceneWidth, sceneHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, intoScaled ? _sceneFramebuffer : 0);
  glViewport(0, 0, intoScaled ? sceneWidth : width, intoScaled ? sceneHeight : height);
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  // glClearDepthf is not in desktop GL 3.3 core.
  if (_gles)
    glClearDepthf(1.0f);
  else
    glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (camera) {
    ++_viewsDrawn;
    DrawMeshes(*camera, viewProj, camPos, light);
    DrawParticles(viewProj);
  }
  if (intoScaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, _upscaleFilter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }
}

void GlRenderer::WarmKeptScene() {
  // A software rasteriser compiles a blit program for each way a picture is copied the
  // first time it is used (tens of milliseconds): one pixel copied out of the window and
  // back, unchanged, has both ready before a panel first covers a frozen view.
  if (!KeptSceneReady(_drawableWidth, _drawableHeight)) return;
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _keptSceneFramebuffer);
  glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, _keptSceneFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, 1, 1, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  _keptSceneValid = false;
}

bool GlRenderer::KeptSceneReady(int width, int height) {
  if (_keptSceneFramebuffer && width == _keptSceneWidth && height == _keptSceneHeight) return true;
  _keptSceneValid = false;
  if (_keptSceneFailed) return false;
  if (!_keptSceneFramebuffer) {
    glGenFramebuffers(1, &_keptSceneFramebuffer);
    glGenRenderbuffers(1, &_keptSceneRenderbuffer);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, _keptSceneRenderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, _keptSceneFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _keptSceneRenderbuffer);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // Logged once: a frozen view is then drawn again each frame, as a moving one.
    Log::Warning("GL renderer: no framebuffer to keep a still 3D view in; it is drawn every frame");
    _keptSceneFailed = true;
    return false;
  }
  _keptSceneWidth = width;
  _keptSceneHeight = height;
  return true;
}

namespace {

// Groups of mesh items that one instanced draw can take: same program (grid or not),
// same primitive at the same detail, same winding.
constexpr int PRIMITIVE_COUNT = 6;
constexpr int GROUP_COUNT = 2 * PRIMITIVE_COUNT * 2 * 2;

int GroupOf(bool grid, PrimitiveType mesh, MeshDetail detail, bool mirrored) {
  return (((grid ? 1 : 0) * PRIMITIVE_COUNT + static_cast<int>(mesh)) * 2 + static_cast<int>(detail)) * 2 +
         (mirrored ? 1 : 0);
}
bool GroupGrid(int group) { return group >= PRIMITIVE_COUNT * 4; }
int GroupMesh(int group) { return (group / 4) % PRIMITIVE_COUNT; }
int GroupDetail(int group) { return (group / 2) % 2; }
bool GroupMirrored(int group) { return group % 2 != 0; }

// Round primitives whose bounding sphere is smaller than this on screen (radius,
// pixels) are drawn coarse: the coarse silhouette is then off by about a pixel at most
// (1 - cos 15 degrees of the radius), and they are most of a scene's triangles.
constexpr float COARSE_BELOW_PIXELS = 32.0f;

MeshDetail DetailFor(PrimitiveType mesh, const Mat4& model, float distance, float pixelsPerMetreAtOneMetre) {
  float halfHeight = 0.0f;  // of the model-space shape, metres
  switch (mesh) {
    case PrimitiveType::Sphere:
      halfHeight = 0.5f;
      break;
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
      halfHeight = 1.0f;
      break;
    default:
      return MeshDetail::Full;  // the same at both details
  }
  const Vec3 extent(0.5f * glm::length(Vec3(model[0])), halfHeight * glm::length(Vec3(model[1])),
                    0.5f * glm::length(Vec3(model[2])));
  const float radius = glm::length(extent);
  return radius * pixelsPerMetreAtOneMetre < COARSE_BELOW_PIXELS * std::max(distance, 1e-3f) ? MeshDetail::Coarse
                                                                                             : MeshDetail::Full;
}

}  // namespace

void GlRenderer::CollectMeshes(Vec3 cameraPos, float pixelsPerMetre) {
  ForEachObjectOfType<MeshRenderer>([&](MeshRenderer* r) {
    if (!r->enabled()) return;
    const Material& m = r->material();
    if (m.color.a <= 0.0f && !m.additive) return;
    const Mat4 model = r->transform().localToWorldMatrix();
    const float distance = Vector3::Distance(Vec3(model[3]), cameraPos);
    // A mirroring scale turns the winding around.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    const int group = GroupOf(m.grid && r->mesh == PrimitiveType::Plane, r->mesh,
                              DetailFor(r->mesh, model, distance, pixelsPerMetre), mirrored);
    (m.color.a < 1.0f || m.additive ? _blended : _opaque).push_back({r, model, distance, group});
  });
  if (_opaque.empty() && _blended.empty()) return;
  // Front to back lets the depth test skip hidden fragments; blended ones go back to front.
  std::sort(_opaque.begin(), _opaque.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::sort(_blended.begin(), _blended.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  GroupOpaque();
  _instances.clear();
  AppendInstances(_grouped);
  AppendInstances(_blended);
}

void GlRenderer::DrawMeshes(const Camera& camera, const Mat4& viewProj, Vec3 cameraPos, const Lighting& light) {
  if (_instances.empty() || !MeshesReady()) return;
  const Color fog = camera.backgroundColor;
  for (auto [program, u] : {std::pair{&_meshProgram, &_meshUniforms}, std::pair{&_gridProgram, &_gridUniforms}}) {
    glUseProgram(program->id());
    glUniformMatrix4fv(u->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(u->lightDir, 1, glm::value_ptr(light.direction));
    glUniform3fv(u->lightColor, 1, glm::value_ptr(light.color));
    glUniform3fv(u->ambient, 1, glm::value_ptr(light.ambient));
    glUniform3fv(u->cameraPos, 1, glm::value_ptr(cameraPos));
    glUniform3f(u->fogColor, fog.r, fog.g, fog.b);
    glUniform1f(u->fogDensity, std::max(camera.fogDensity, 0.0f));
  }
  _currentGrid = true;  // the grid program is in use
  glBindVertexArray(_meshVao);
  _instanceBuffer.Upload(_instances.data(), _instances.size() * sizeof(Instance));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  std::size_t next = 0;
  for (std::size_t i = 0; i < _grouped.size();) {
    std::size_t end = i + 1;
    while (end < _grouped.size() && _grouped[end].group == _grouped[i].group) ++end;
    DrawRun(_grouped[i].group, next, end - i);
    next += end - i;
    i = end;
  }
  if (!_blended.empty()) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (std::size_t i = 0; i < _blended.size();) {
      const bool additive = _blended[i].renderer->material().additive;
      std::size_t end = i + 1;
      while (end < _blended.size() && _blended[end].group == _blended[i].group &&
             _blended[end].renderer->material().additive == additive)
        ++end;
      if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      DrawRun(_blended[i].group, next, end - i);
      next += end - i;
      i = end;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void GlRenderer::GroupOpaque() {
  // A stable counting sort: groups in the order of their nearest item, each group
  // keeping the front-to-back order.
  int rank[GROUP_COUNT];
  std::size_t start[GROUP_COUNT] = {};
  int order[GROUP_COUNT];
  int groups = 0;
  std::fill(std::begin(rank), std::end(rank), -1);
  for (const DrawItem& item : _opaque) {
    if (rank[item.group] < 0) {
      rank[item.group] = groups;
      order[groups++] = item.group;
    }
    ++start[item.group];
  }
  std::size_t offset = 0;
  for (int g = 0; g < groups; ++g) {
    const std::size_t count = start[order[g]];
    start[order[g]] = offset;
    offset += count;
  }
  _grouped.resize(_opaque.size());
  for (const DrawItem& item : _opaque) _grouped[start[item.group]++] = item;
}

void GlRenderer::AppendInstances(const std::vector<DrawItem>& items) {
  for (const DrawItem& item : items) {
    const Material& m = item.renderer->material();
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    const float unlit = m.unlit || m.additive ? 1.0f : 0.0f;
    _instances.push_back(
        {item.model, Vec4(normalMatrix[0], unlit), Vec4(normalMatrix[1], 0.0f), Vec4(normalMatrix[2], 0.0f), m.color});
  }
}

void GlRenderer::DrawRun(int group, std::size_t firstInstance, std::size_t count) {
  const bool grid = GroupGrid(group);
  if (grid != _currentGrid) {
    glUseProgram(grid ? _gridProgram.id() : _meshProgram.id());
    _currentGrid = grid;
  }
  glFrontFace(GroupMirrored(group) ? GL_CW : GL_CCW);
  // No base instance in GL 3.3 / GLES 3.0: the instance attributes are pointed at this run.
  const std::size_t base = firstInstance * sizeof(Instance);
  _instanceBuffer.Bind();
  for (GLuint c = 0; c < 4; ++c) FloatAttribute(2 + c, 4, sizeof(Instance), base + c * sizeof(Vec4));
  FloatAttribute(6, 4, sizeof(Instance), base + offsetof(Instance, normal0));
  FloatAttribute(7, 3, sizeof(Instance), base + offsetof(Instance, normal1));
  FloatAttribute(8, 3, sizeof(Instance), base + offsetof(Instance, normal2));
  FloatAttribute(9, 4, sizeof(Instance), base + offsetof(Instance, color));
  const MeshRange& range = _meshes[GroupMesh(group)][GroupDetail(group)];
  glDrawElementsInstanced(GL_TRIANGLES, range.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(range.offset),
                          static_cast<GLsizei>(count));
}

void GlRenderer::CollectParticles(const Quat& cameraRotation) {
  const Vec3 right = cameraRotation * Vec3(1, 0, 0);
  const Vec3 up = cameraRotation * Vec3(0, 1, 0);
  ForEachObjectOfType<ParticleSystem>([&](ParticleSystem* ps) {
    if (!ps->enabled() || !ps->isPlaying()) return;
    const float half = ps->startSize * 0.5f;
    const Vec3 r = right * half, u = up * half;
    for (const ParticleSystem::Particle& p : ps->particles()) {
      Color c = ps->startColor;
      c.a *= p.lifetime > 0.0f ? Mathf::Clamp01(1.0f - p.age / p.lifetime) : 0.0f;
      const Vec3 at = ps->WorldPosition(p);
      _particleVertices.push_back({at - r - u, Vec2(-1, -1), c});
      _particleVertices.push_back({at + r - u, Vec2(1, -1), c});
      _particleVertices.push_back({at + r + u, Vec2(1, 1), c});
      _particleVertices.push_back({at - r + u, Vec2(-1, 1), c});
    }
  });
}

void GlRenderer::DrawParticles(const Mat4& viewProj) {
  if (_particleVertices.empty() || !ParticlesReady()) return;
  const std::size_t quads = _particleVertices.size() / 4;
  glUseProgram(_particleProgram.id());
  glUniformMatrix4fv(_uParticleViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(_particleVao);
  _particleBuffer.Upload(_particleVertices.data(), _particleVertices.size() * sizeof(ParticleVertex));
  _quadIndices.BindFor(quads);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlRenderer::SetKeepLastFrame(bool keep) {
  _keepLastFrame = keep;
  if (!keep) _keptFrame = {};
}

void GlRenderer::ReadBackBuffer(std::vector<unsigned char>& rgba) const {
  rgba.resize(static_cast<std::size_t>(_frameWidth) * static_cast<std::size_t>(_frameHeight) * 4u);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _frameWidth, _frameHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool GlRenderer::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
  if (_framesRendered == 0 || _frameWidth <= 0 || _frameHeight <= 0) return false;
  if (_keepLastFrame && !_keptFrame.empty())
    rgba = _keptFrame;
  else
    ReadBackBuffer(rgba);
  width = _frameWidth;
  height = _frameHeight;
  const std::size_t row = static_cast<std::size_t>(width) * 4u;
  // GL hands rows bottom first.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                     rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                     rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
  return true;
}

}  // namespace engine
