#include "render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Mesh.h"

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
  if (meshVbo_) glDeleteBuffers(1, &meshVbo_);
  if (meshIbo_) glDeleteBuffers(1, &meshIbo_);
  if (meshVao_) glDeleteVertexArrays(1, &meshVao_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
}

bool GlRenderer::Init() {
  if (!meshProgram_.Build("mesh", shaders::MESH_VERTEX, shaders::MESH_FRAGMENT, gles_)) return false;
  if (!particleProgram_.Build("particle", shaders::PARTICLE_VERTEX, shaders::PARTICLE_FRAGMENT, gles_)) return false;
  if (!overlay_.Init(gles_, &quadIndices_)) return false;

  uModel_ = meshProgram_.Uniform("uModel");
  uViewProj_ = meshProgram_.Uniform("uViewProj");
  uNormalMatrix_ = meshProgram_.Uniform("uNormalMatrix");
  uColor_ = meshProgram_.Uniform("uColor");
  uLightDir_ = meshProgram_.Uniform("uLightDir");
  uLightColor_ = meshProgram_.Uniform("uLightColor");
  uAmbient_ = meshProgram_.Uniform("uAmbient");
  uCameraPos_ = meshProgram_.Uniform("uCameraPos");
  uFogColor_ = meshProgram_.Uniform("uFogColor");
  uFogDensity_ = meshProgram_.Uniform("uFogDensity");
  uUnlit_ = meshProgram_.Uniform("uUnlit");
  uGrid_ = meshProgram_.Uniform("uGrid");
  uParticleViewProj_ = particleProgram_.Uniform("uViewProj");

  // Every primitive in one vertex and one index buffer.
  std::vector<MeshVertex> vertices;
  std::vector<GLuint> indices;
  for (PrimitiveType type : ALL_PRIMITIVES) {
    MeshData m = BuildPrimitiveMesh(type);
    auto base = static_cast<GLuint>(vertices.size());
    meshes_[static_cast<int>(type)] = {static_cast<GLsizei>(m.indices.size()), indices.size() * sizeof(GLuint)};
    vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
    for (std::uint32_t i : m.indices) indices.push_back(base + i);
  }
  glGenVertexArrays(1, &meshVao_);
  glGenBuffers(1, &meshVbo_);
  glGenBuffers(1, &meshIbo_);
  glBindVertexArray(meshVao_);
  glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));

  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  particleBuffer_.Bind();
  FloatAttribute(0, 3, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
  FloatAttribute(1, 2, sizeof(ParticleVertex), offsetof(ParticleVertex, corner));
  FloatAttribute(2, 4, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
  quadIndices_.BindFor(256);
  glBindVertexArray(0);

  opaque_.reserve(128);
  blended_.reserve(32);
  particleVertices_.reserve(1024);
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    Log::Error("GL renderer: GL error " + std::to_string(error) + " while setting up");
    return false;
  }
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

void GlRenderer::OnRender() {
  if (drawableWidth_ <= 0 || drawableHeight_ <= 0) return;
  frameWidth_ = drawableWidth_;
  frameHeight_ = drawableHeight_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, frameWidth_, frameHeight_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  const Camera* camera = FindCamera();
  const Color bg = camera ? camera->backgroundColor : Camera::DEFAULT_BACKGROUND;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  // glClearDepthf is not in desktop GL 3.3 core.
  if (gles_)
    glClearDepthf(1.0f);
  else
    glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (camera) {
    const Vec3 camPos = camera->transform().position();
    const Quat camRot = glm::normalize(camera->transform().rotation());
    // The view looks along the camera's +z with +x right and +y up: a left-handed
    // projection keeps the game's frame on screen without mirroring.
    const Mat4 view = glm::mat4_cast(glm::conjugate(camRot)) * glm::translate(Mat4(1.0f), -camPos);
    const float aspect = static_cast<float>(frameWidth_) / static_cast<float>(frameHeight_);
    const float fov = Mathf::Clamp(camera->fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad;
    const float nearPlane = std::max(camera->nearClipPlane, 1e-4f);
    const float farPlane = std::max(camera->farClipPlane, nearPlane * 2.0f);
    const Mat4 viewProj = glm::perspectiveLH_NO(fov, aspect, nearPlane, farPlane) * view;
    DrawMeshes(*camera, viewProj, camPos);
    DrawParticles(viewProj, camRot);
  }

  if (auto* overlay = Engine::Current().FindService<Overlay2D>())
    overlay_.Draw(overlay->Build(frameWidth_, frameHeight_), frameWidth_, frameHeight_, framesRendered_);

  if (keepLastFrame_) ReadBackBuffer(keptFrame_);
  ++framesRendered_;
}

void GlRenderer::DrawMeshes(const Camera& camera, const Mat4& viewProj, Vec3 cameraPos) {
  opaque_.clear();
  blended_.clear();
  ForEachObjectOfType<MeshRenderer>([&](MeshRenderer* r) {
    if (!r->enabled()) return;
    const Material& m = r->material();
    if (m.color.a <= 0.0f && !m.additive) return;
    const Mat4 model = r->transform().localToWorldMatrix();
    const float distance = Vector3::Distance(Vec3(model[3]), cameraPos);
    (m.color.a < 1.0f || m.additive ? blended_ : opaque_).push_back({r, model, distance});
  });
  if (opaque_.empty() && blended_.empty()) return;
  // Front to back lets the depth test skip hidden fragments; blended ones go back to front.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  std::sort(blended_.begin(), blended_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

  const Lighting light = FindLight();
  const Color fog = camera.backgroundColor;
  glUseProgram(meshProgram_.id());
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(uLightDir_, 1, glm::value_ptr(light.direction));
  glUniform3fv(uLightColor_, 1, glm::value_ptr(light.color));
  glUniform3fv(uAmbient_, 1, glm::value_ptr(light.ambient));
  glUniform3fv(uCameraPos_, 1, glm::value_ptr(cameraPos));
  glUniform3f(uFogColor_, fog.r, fog.g, fog.b);
  glUniform1f(uFogDensity_, std::max(camera.fogDensity, 0.0f));
  glBindVertexArray(meshVao_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawItems(opaque_, false);
  if (!blended_.empty()) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawItems(blended_, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void GlRenderer::DrawItems(const std::vector<DrawItem>& items, bool blended) {
  for (const DrawItem& item : items) {
    const Material& m = item.renderer->material();
    const MeshRange& range = meshes_[static_cast<int>(item.renderer->mesh)];
    // A mirroring scale turns the winding around.
    glFrontFace(glm::determinant(glm::mat3(item.model)) < 0.0f ? GL_CW : GL_CCW);
    if (blended) {
      if (m.additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(uNormalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(uColor_, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1i(uUnlit_, m.unlit || m.additive ? 1 : 0);
    glUniform1i(uGrid_, m.grid && item.renderer->mesh == PrimitiveType::Plane ? 1 : 0);
    glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(range.offset));
  }
}

void GlRenderer::DrawParticles(const Mat4& viewProj, const Quat& cameraRotation) {
  particleVertices_.clear();
  const Vec3 right = cameraRotation * Vec3(1, 0, 0);
  const Vec3 up = cameraRotation * Vec3(0, 1, 0);
  ForEachObjectOfType<ParticleSystem>([&](ParticleSystem* ps) {
    if (!ps->enabled() || !ps->isPlaying()) return;
    const float half = ps->startSize * 0.5f;
    const Vec3 r = right * half, u = up * half;
    for (const ParticleSystem::Particle& p : ps->particles()) {
      Color c = ps->startColor;
      c.a *= p.lifetime > 0.0f ? Mathf::Clamp01(1.0f - p.age / p.lifetime) : 0.0f;
      particleVertices_.push_back({p.position - r - u, Vec2(-1, -1), c});
      particleVertices_.push_back({p.position + r - u, Vec2(1, -1), c});
      particleVertices_.push_back({p.position + r + u, Vec2(1, 1), c});
      particleVertices_.push_back({p.position - r + u, Vec2(-1, 1), c});
    }
  });
  if (particleVertices_.empty()) return;
  const std::size_t quads = particleVertices_.size() / 4;
  glUseProgram(particleProgram_.id());
  glUniformMatrix4fv(uParticleViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(particleVao_);
  particleBuffer_.Upload(particleVertices_.data(), particleVertices_.size() * sizeof(ParticleVertex));
  quadIndices_.BindFor(quads);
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
  keepLastFrame_ = keep;
  if (!keep) keptFrame_ = {};
}

void GlRenderer::ReadBackBuffer(std::vector<unsigned char>& rgba) const {
  rgba.resize(static_cast<std::size_t>(frameWidth_) * static_cast<std::size_t>(frameHeight_) * 4u);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, frameWidth_, frameHeight_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool GlRenderer::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
  if (framesRendered_ == 0 || frameWidth_ <= 0 || frameHeight_ <= 0) return false;
  if (keepLastFrame_ && !keptFrame_.empty())
    rgba = keptFrame_;
  else
    ReadBackBuffer(rgba);
  width = frameWidth_;
  height = frameHeight_;
  const std::size_t row = static_cast<std::size_t>(width) * 4u;
  // GL hands rows bottom first.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)),
                     rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y + 1)),
                     rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
  return true;
}

}  // namespace engine
