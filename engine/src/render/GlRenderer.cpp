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

// A side of the 3D view drawn at `scale` of the window's `size`.
int ScaledSize(int size, float scale) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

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
  _overlay.Init(_gles, &_quadIndices, &_state, &_drawStates);
  GLint alignment = 0;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
  // A run starts at a multiple of the alignment; the instances are 128 bytes each.
  while (alignment > 0 && (_instanceAlignment * sizeof(Instance)) % static_cast<std::size_t>(alignment) != 0)
    ++_instanceAlignment;
  if (Engine::Exists())
    _sceneLoaded = SceneManager::sceneLoaded().Subscribe([this](const std::string&) { PrepareForScene(); });
  _opaque.reserve(128);
  _grouped.reserve(128);
  _blended.reserve(32);
  _instances.reserve(160);
  _runs.reserve(32);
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
  for (GlProgram* program : {&_meshProgram, &_gridProgram}) {
    program->BindBlock("Frame", FRAME_BLOCK_BINDING);
    program->BindBlock("Draw", DRAW_BLOCK_BINDING);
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
  glBindVertexArray(0);
  _state.Forget();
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
  // zero-area billboard into the target the 3D view is drawn into at the render scale
  // (the window, or the scaled view's framebuffer, whose formats may differ) so that
  // the software rasteriser compiles its shader variant here rather than in the frame
  // of the first shot. The loaded fonts' atlases are sent and kept, so the first frame
  // of a panel in another face uploads nothing. Nothing visible is drawn.
  if (!MeshesReady()) return;
  _overlay.Prepare();
  _overlay.KeepSprites(LoadedFontAtlases(), _framesRendered);
  if (_drawableWidth <= 0 || _drawableHeight <= 0) return;
  if (_keepFrozenViews) WarmKeptScene();
  const int sceneWidth = ScaledSize(_drawableWidth, _renderScale);
  const int sceneHeight = ScaledSize(_drawableHeight, _renderScale);
  const bool scaled = _renderScale < 1.0f && SceneTargetReady(sceneWidth, sceneHeight);
  const int target = scaled ? 1 : 0;
  if (_particlesWarm[target] || !ParticlesReady()) return;
  _state.Forget();
  glBindFramebuffer(GL_FRAMEBUFFER, scaled ? _sceneFramebuffer : 0);
  _drawTarget = target;
  _state.Viewport(0, 0, scaled ? sceneWidth : _drawableWidth, scaled ? sceneHeight : _drawableHeight);
  _particleVertices.assign(4, ParticleVertex{Vec3(0.0f), Vec2(0.0f), Color(0, 0, 0, 0)});
  UploadFrameBlock(Mat4(1.0f), Vec3(0.0f), Lighting{}, Color(0, 0, 0, 0), 0.0f);
  DrawParticles();
  _particleVertices.clear();
  _drawTarget = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  _particlesWarm[target] = true;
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
  _particleProgram.BindBlock("Frame", FRAME_BLOCK_BINDING);
  glGenVertexArrays(1, &_particleVao);
  glBindVertexArray(_particleVao);
  _particleBuffer.Bind();
  FloatAttribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
  FloatAttribute(1, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, corner));
  FloatAttribute(2, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
  _quadIndices.BindFor(256);
  glBindVertexArray(0);
  _state.Forget();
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
  _runs.clear();
  Mat4 viewProj(1.0f);
  Vec3 camPos(0.0f);
  Lighting light{};
  const bool drawScene = camera && !covered;
  // A render scale below 1 draws the 3D view into a smaller framebuffer that is then
  // stretched over the window; the 2D layer is always drawn at full resolution.
  const bool scaled = drawScene && _renderScale < 1.0f;
  const int sceneWidth = scaled ? ScaledSize(width, _renderScale) : width;
  const int sceneHeight = scaled ? ScaledSize(height, _renderScale) : height;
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
  // Other code may have used the context since the last frame: what GlState knew is
  // forgotten, and the frame sets each state it needs once.
  _state.Forget();
  _state.Enable(GL_SCISSOR_TEST, false);
  _state.DepthMask(true);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  UploadFrameBlock(viewProj, camPos, light, bg, camera ? std::max(camera->fogDensity, 0.0f) : 0.0f);
  if (frozen && _keptSceneValid && sceneHash == _keptSceneHash) {
    // The kept picture of this very view takes the place of the clear and the 3D pass.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _keptSceneFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _state.Viewport(0, 0, width, height);
  } else {
    DrawScene(drawScene, bg, scaled, sceneWidth, sceneHeight);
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
  _overlay.Draw();
  _state.BindVertexArray(0);

  if (_keepLastFrame) ReadBackBuffer(_keptFrame);
  if (_oneFrameInFlight) _lastFrameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  _lastFrameDrawn = true;
  ++_framesRendered;
}

void GlRenderer::DrawScene(bool meshes, Color bg, bool scaled, int sceneWidth, int sceneHeight) {
  const int width = _frameWidth, height = _frameHeight;
  const bool intoScaled = scaled && SceneTargetReady(sceneWidth, sceneHeight);
  glBindFramebuffer(GL_FRAMEBUFFER, intoScaled ? _sceneFramebuffer : 0);
  _drawTarget = intoScaled ? 1 : 0;
  _state.Viewport(0, 0, intoScaled ? sceneWidth : width, intoScaled ? sceneHeight : height);
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  // glClearDepthf is not in desktop GL 3.3 core.
  if (_gles)
    glClearDepthf(1.0f);
  else
    glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (meshes) {
    ++_viewsDrawn;
    DrawMeshes();
    DrawParticles();
  }
  _drawTarget = 0;
  if (intoScaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, _upscaleFilter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _state.Viewport(0, 0, width, height);
  }
}

void GlRenderer::WarmKeptScene() {
  // A software rasteriser compiles a blit program for each way a picture is copied the
  // first time it is used (tens of milliseconds): one pixel copied out of the window and
  // back, unchanged, has both ready before a panel first covers a frozen view.
  if (!KeptSceneReady(_drawableWidth, _drawableHeight)) return;
  _state.Forget();
  _state.Enable(GL_SCISSOR_TEST, false);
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
  AppendRuns(_grouped, false);
  AppendRuns(_blended, true);
}

void GlRenderer::UploadFrameBlock(const Mat4& viewProj, Vec3 cameraPos, const Lighting& light, Color fog,
                                  float fogDensity) {
  const FrameBlock block{viewProj,
                         Vec4(cameraPos, 1.0f),
                         Vec4(light.direction, 0.0f),
                         Vec4(light.color, 0.0f),
                         Vec4(light.ambient, 0.0f),
                         Vec4(fog.r, fog.g, fog.b, fogDensity),
                         Vec4(static_cast<float>(_frameWidth), static_cast<float>(_frameHeight), 0.0f, 0.0f)};
  _frameBlock.Upload(&block, sizeof block);
  _state.BindUniformRange(FRAME_BLOCK_BINDING, _frameBlock.id(), 0, sizeof block);
}

void GlRenderer::DrawMeshes() {
  if (_runs.empty() || !MeshesReady()) return;
  // Every draw's instances in one write; each draw binds its range. A block's whole
  // size stays bindable after the last run's start (WebGL 2 checks the range's size).
  constexpr std::size_t BLOCK_BYTES = DRAW_BLOCK_INSTANCES * sizeof(Instance);
  _drawBlock.Upload(_instances.data(), _instances.size() * sizeof(Instance), BLOCK_BYTES);
  _state.BindVertexArray(_meshVao);
  _state.Enable(GL_DEPTH_TEST, true);
  _state.DepthFunc(GL_LESS);
  _state.Enable(GL_CULL_FACE, true);
  _state.CullFace(GL_BACK);
  for (const Run& run : _runs) DrawRun(run);
  _state.DepthMask(true);
  _state.Enable(GL_BLEND, false);
  _state.FrontFace(GL_CCW);
}

void GlRenderer::GroupOpaque() {
  // A stable counting sort by state: the plain program's groups before the grid's, and
  // within a program the counter-clockwise groups before the mirrored ones, so that
  // each program and winding is set once. Groups that need no state change between
  // them keep the order of their nearest item, and each group keeps the front-to-back
  // order. (All primitives share one vertex and index buffer: changing the mesh only
  // changes the draw's index range.)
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
  const auto stateKey = [](int group) { return (GroupGrid(group) ? 2 : 0) + (GroupMirrored(group) ? 1 : 0); };
  // An insertion sort: stable, and unlike std::stable_sort it needs no buffer.
  for (int i = 1; i < groups; ++i)
    for (int j = i; j > 0 && stateKey(order[j]) < stateKey(order[j - 1]); --j) std::swap(order[j], order[j - 1]);
  std::size_t offset = 0;
  for (int g = 0; g < groups; ++g) {
    const std::size_t count = start[order[g]];
    start[order[g]] = offset;
    offset += count;
  }
  _grouped.resize(_opaque.size());
  for (const DrawItem& item : _opaque) _grouped[start[item.group]++] = item;
}

void GlRenderer::AppendRuns(const std::vector<DrawItem>& items, bool blended) {
  const auto blendOf = [blended](const DrawItem& item) {
    return !blended ? 0 : item.renderer->material().additive ? 2 : 1;
  };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const int blend = blendOf(item);
    const bool extends = !_runs.empty() && i > 0 && items[i - 1].group == item.group && _runs.back().blend == blend &&
                         _runs.back().count < static_cast<std::size_t>(DRAW_BLOCK_INSTANCES);
    if (!extends) {
      // A draw's range starts at a multiple of the buffer offset alignment.
      while (_instances.size() % _instanceAlignment != 0) _instances.push_back(Instance{});
      _runs.push_back({item.group, _instances.size(), 0, blend});
    }
    ++_runs.back().count;
    const Material& m = item.renderer->material();
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    const float unlit = m.unlit || m.additive ? 1.0f : 0.0f;
    _instances.push_back(
        {item.model, Vec4(normalMatrix[0], unlit), Vec4(normalMatrix[1], 0.0f), Vec4(normalMatrix[2], 0.0f), m.color});
  }
}

void GlRenderer::DrawRun(const Run& run) {
  _state.UseProgram(GroupGrid(run.group) ? _gridProgram.id() : _meshProgram.id());
  _state.FrontFace(GroupMirrored(run.group) ? GL_CW : GL_CCW);
  _state.Enable(GL_BLEND, run.blend != 0);
  _state.DepthMask(run.blend == 0);
  if (run.blend == 2)
    _state.BlendFunc(GL_SRC_ALPHA, GL_ONE);
  else if (run.blend == 1)
    _state.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  _state.BindUniformRange(DRAW_BLOCK_BINDING, _drawBlock.id(), static_cast<GLintptr>(run.first * sizeof(Instance)),
                          static_cast<GLsizeiptr>(DRAW_BLOCK_INSTANCES * sizeof(Instance)));
  _drawStates.Note(_state.Current(0, _drawTarget));
  const MeshRange& range = _meshes[GroupMesh(run.group)][GroupDetail(run.group)];
  glDrawElementsInstanced(GL_TRIANGLES, range.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(range.offset),
                          static_cast<GLsizei>(run.count));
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

void GlRenderer::DrawParticles() {
  if (_particleVertices.empty() || !ParticlesReady()) return;
  const std::size_t quads = _particleVertices.size() / 4;
  _state.UseProgram(_particleProgram.id());
  _state.BindVertexArray(_particleVao);
  _particleBuffer.Upload(_particleVertices.data(), _particleVertices.size() * sizeof(ParticleVertex));
  _quadIndices.BindFor(quads);
  _state.Enable(GL_DEPTH_TEST, true);
  _state.DepthMask(false);
  _state.Enable(GL_CULL_FACE, false);
  _state.Enable(GL_BLEND, true);
  _state.BlendFunc(GL_ONE, GL_ONE);
  _drawStates.Note(_state.Current(0, _drawTarget));
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  _state.Enable(GL_BLEND, false);
  _state.DepthMask(true);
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
