#pragma once
// The OpenGL renderer (GL 3.3 core or GLES 3.0). It draws straight into the
// current context's default framebuffer (which needs a depth buffer), the drawable
// size set by the host. A copy through an offscreen framebuffer would cost a
// full-screen pass per frame on software GL, so the frame is read back only when
// asked: ReadPixels reads the back buffer (after the engine frame, before the swap),
// and with SetKeepLastFrame each frame is also copied out for reading after the swap.
// Order within a frame: clear to the camera's background, opaque meshes (instanced by
// primitive; the groups sorted by program, then winding, then their nearest member;
// each group front to back), blended meshes back to front, additive particles, then the
// 2D layer. The programs read the frame's values (camera, light, fog, window size) from
// one uniform block written once per frame and each draw's instances from a range of
// one buffer written once per frame; GL state goes through GlState, which drops the
// calls that would set what is already set.
// Programs and buffers are made on the first frame that needs them, so a start-up
// frame that draws only the background compiles no shader.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "GlBuffers.h"
#include "GlOverlayPass.h"
#include "GlProgram.h"
#include "GlState.h"
#include "engine/math/Math.h"
#include "engine/render/Render.h"

namespace engine {

class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(bool gles) : _gles(gles) {}
  ~GlRenderer() override;

  /// Prepares the passes (their GL objects come on first use); false when the
  /// context reports an error (logged).
  bool Init();
  void OnRender() override;
  bool ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) override;
  void SetKeepLastFrame(bool keep) override;
  void SetSkipUnchangedFrames(bool skip) override { _skipUnchanged = skip; }
  bool lastFrameDrawn() const override { return _lastFrameDrawn; }
  void Invalidate() override { _invalidated = true; }
  void SetOneFrameInFlight(bool on) override;
  void SetKeepFrozenViews(bool keep) override;
  bool keepsFrozenViews() const override { return _keepFrozenViews; }
  void SetRenderScale(float scale) override;
  float renderScale() const override { return _renderScale; }
  std::size_t drawStatesUsed() const override { return _drawStates.size(); }

 private:
  struct MeshRange {
    GLsizei count;       // indices
    std::size_t offset;  // bytes into the index buffer
  };
  struct DrawItem {
    const MeshRenderer* renderer;
    Mat4 model;
    float distance;  // from the camera, metres
    int group;       // GroupOf: items of one group go in one instanced draw
  };
  // One instance of the mesh programs' Draw block (std140).
  struct Instance {
    Mat4 model;
    Vec4 normal0;  // normal matrix column 0; w: 1 when unlit
    Vec4 normal1;  // column 1 (w unused)
    Vec4 normal2;  // column 2 (w unused)
    Color color;
  };
  // The programs' Frame block (std140), written once per drawn frame.
  struct FrameBlock {
    Mat4 viewProj;
    Vec4 cameraPos;   // xyz
    Vec4 lightDir;    // xyz: the way the light travels
    Vec4 lightColor;  // rgb: colour times intensity
    Vec4 ambient;     // rgb
    Vec4 fog;         // rgb: colour, a: density
    Vec4 screen;      // xy: the window's size, pixels
  };
  // One instanced draw: `count` instances of `group` from instance `first` (a multiple
  // of the buffer offset alignment) of the Draw buffer.
  struct Run {
    int group;
    std::size_t first;
    std::size_t count;
    int blend;  // 0 opaque, 1 alpha blended, 2 additive
  };
  struct ParticleVertex {
    Vec3 position;
    Vec2 corner;  // -1..1 across the billboard
    Color color;
  };
  struct Lighting {
    Vec3 direction;  // the way the light travels, unit length
    Vec3 color;      // colour times intensity
    Vec3 ambient;
  };

  const Camera* FindCamera() const;
  Lighting FindLight() const;
  /// Builds the mesh programs and uploads the primitives on first use; false (logged
  /// once) when they cannot be built, and meshes are then not drawn.
  bool MeshesReady();
  bool ParticlesReady();
  /// Builds what a session of the new scene needs (see the .cpp).
  void PrepareForScene();
  /// The framebuffer of the scaled 3D view at this size; false (scale reset to 1) when
  /// the context cannot make one.
  bool SceneTargetReady(int width, int height);
  /// Clears and draws the 3D view (`meshes` false: only the clear), stretched over the
  /// window when drawn `scaled` at sceneWidth x sceneHeight. The frame's block is bound.
  void DrawScene(bool meshes, Color bg, bool scaled, int sceneWidth, int sceneHeight);
  /// The framebuffer a frozen 3D view is kept in at this size; false when the context
  /// cannot make one (logged once; the view is then drawn every frame).
  bool KeptSceneReady(int width, int height);
  /// Copies one pixel into the kept picture and back (see the .cpp).
  void WarmKeptScene();
  /// Gathers, orders and groups the visible meshes into _grouped, _blended and their
  /// _instances. `pixelsPerMetre`: on-screen pixels of one metre at one metre's
  /// distance (chooses the detail).
  void CollectMeshes(Vec3 cameraPos, float pixelsPerMetre);
  void DrawMeshes();
  /// Orders the opaque items into contiguous groups (see the .cpp).
  void GroupOpaque();
  /// Appends the instances of `items`, in their order, to _instances and their draws to
  /// _runs: one per stretch of one group (and blend), at most DRAW_BLOCK_INSTANCES each.
  void AppendRuns(const std::vector<DrawItem>& items, bool blended);
  void DrawRun(const Run& run);
  /// Writes the frame's Frame block (once per drawn frame) and binds it.
  void UploadFrameBlock(const Mat4& viewProj, Vec3 cameraPos, const Lighting& light, Color fog, float fogDensity);
  void CollectParticles(const Quat& cameraRotation);
  void DrawParticles();
  /// Waits for the last frame's fence (SetOneFrameInFlight) and deletes it.
  void WaitForLastFrame();
  /// Reads the default framebuffer's back buffer, rows bottom first as GL gives them.
  void ReadBackBuffer(std::vector<unsigned char>& rgba) const;

  bool _gles;
  int _meshState = 0;      // 0: not built yet, 1: ready, -1: failed
  int _particleState = 0;  // the same for the particle pass
  GlProgram _meshProgram;  // plain and grid variants
  GlProgram _gridProgram;
  GlProgram _particleProgram;
  GlState _state;
  DrawStateSet _drawStates;    // every draw's, see drawStatesUsed
  int _drawTarget = 0;         // DrawState::target of the 3D pass being drawn
  GlQuadIndices _quadIndices;  // shared by particles and the 2D layer; outlives _overlay
  GlOverlayPass _overlay;

  GLuint _meshVao = 0, _meshVbo = 0, _meshIbo = 0;
  GlUniformBuffer _frameBlock;
  GlUniformBuffer _drawBlock;          // every draw's instances, one range each
  std::size_t _instanceAlignment = 1;  // instances: a run starts at a multiple
  MeshRange _meshes[6][2]{};           // by PrimitiveType, then MeshDetail
  GLuint _particleVao = 0;
  GlStreamBuffer _particleBuffer;

  int _frameWidth = 0, _frameHeight = 0;  // size of the last drawn frame
  bool _keepLastFrame = false;
  bool _skipUnchanged = false;
  bool _lastFrameDrawn = false;
  bool _invalidated = false;
  bool _oneFrameInFlight = false;
  GLsync _lastFrameFence = nullptr;         // set after each drawn frame with _oneFrameInFlight
  std::uint64_t _lastHash = 0;              // FrameHash of the last drawn frame
  bool _particlesWarm[2] = {false, false};  // the particle pass has drawn into the window, the scaled view
  Subscription _sceneLoaded;                // PrepareForScene after each scene load
  float _renderScale = 1.0f;
  GLuint _sceneFramebuffer = 0;
  GLuint _sceneRenderbuffers[2] = {0, 0};  // colour, depth
  int _sceneWidth = 0, _sceneHeight = 0;
  GLenum _upscaleFilter = 0;  // of the scaled view's stretch, chosen with its framebuffer
  // A frozen 3D view (equal to the last drawn frame's), kept to copy under the 2D layer.
  GLuint _keptSceneFramebuffer = 0;
  GLuint _keptSceneRenderbuffer = 0;
  int _keptSceneWidth = 0, _keptSceneHeight = 0;
  bool _keepFrozenViews = true;
  bool _keptSceneValid = false;
  bool _keptSceneFailed = false;
  std::uint64_t _keptSceneHash = 0;       // of the view kept
  std::uint64_t _lastSceneHash = 0;       // of the last drawn frame's view, 0 without one
  std::vector<unsigned char> _keptFrame;  // bottom row first; filled with _keepLastFrame

  // Reused every frame so a steady frame allocates nothing.
  std::vector<DrawItem> _opaque;
  std::vector<DrawItem> _grouped;  // _opaque in draw order
  std::vector<DrawItem> _blended;
  std::vector<Instance> _instances;  // the Draw buffer's contents
  std::vector<Run> _runs;            // opaque ones first, then blended back to front
  std::vector<ParticleVertex> _particleVertices;
};

}  // namespace engine
