#pragma once
// Counts the GL calls a program makes by putting a counting function in front of
// libepoxy's dispatch pointers for the calls the engine makes (the list below).
// Install() after the warm-up frames: a pointer epoxy has not resolved yet is
// resolved on its first call, which drops the counter in front of it, so Install()
// again before each counted frame (it is cheap and leaves counted pointers alone).

#include <epoxy/gl.h>

namespace benchsupport {

inline long long g_glCalls = 0;

template <auto* Slot, typename F>
struct GlCounted;

template <auto* Slot, typename R, typename... A>
struct GlCounted<Slot, R (*)(A...)> {
  static inline R (*original)(A...) = nullptr;
  static R Call(A... a) {
    ++g_glCalls;
    return original(a...);
  }
  static void Install() {
    if (*Slot == &Call) return;
    original = *Slot;
    *Slot = &Call;
  }
  static void Remove() {
    if (*Slot == &Call) *Slot = original;
  }
};

// clang-format off
#define AIMWELL_GL_COUNTED_CALLS(X) \
  X(ActiveTexture) X(AttachShader) X(BindBuffer) X(BindBufferBase) X(BindBufferRange) X(BindFramebuffer) \
  X(BindRenderbuffer) X(BindTexture) X(BindVertexArray) X(BlendFunc) X(BlendFuncSeparate) X(BlitFramebuffer) \
  X(BufferData) X(BufferSubData) X(CheckFramebufferStatus) X(Clear) X(ClearColor) X(ClearDepth) \
  X(ClearDepthf) X(ClientWaitSync) X(ColorMask) X(CullFace) X(DeleteSync) X(DepthFunc) X(DepthMask) \
  X(Disable) X(DisableVertexAttribArray) X(DrawArrays) X(DrawElements) X(DrawElementsInstanced) X(Enable) \
  X(EnableVertexAttribArray) X(FenceSync) X(Finish) X(Flush) X(FrontFace) X(GetError) X(GetIntegerv) \
  X(GetUniformLocation) X(PixelStorei) X(ReadPixels) X(Scissor) X(TexImage2D) X(TexParameteri) \
  X(TexSubImage2D) X(Uniform1f) X(Uniform1i) X(Uniform2f) X(Uniform3f) X(Uniform3fv) X(Uniform4fv) \
  X(UniformBlockBinding) X(UniformMatrix4fv) X(UseProgram) X(VertexAttribDivisor) X(VertexAttribPointer) \
  X(Viewport)
// clang-format on

#define AIMWELL_GL_COUNTED_TYPE(name) GlCounted<&epoxy_gl##name, decltype(epoxy_gl##name)>

/// Puts the counters in front of the GL calls (again where epoxy resolved one since).
inline void InstallGlCallCounter() {
#define AIMWELL_GL_INSTALL(name) AIMWELL_GL_COUNTED_TYPE(name)::Install();
  AIMWELL_GL_COUNTED_CALLS(AIMWELL_GL_INSTALL)
#undef AIMWELL_GL_INSTALL
}

/// Takes the counters away.
inline void RemoveGlCallCounter() {
#define AIMWELL_GL_REMOVE(name) AIMWELL_GL_COUNTED_TYPE(name)::Remove();
  AIMWELL_GL_COUNTED_CALLS(AIMWELL_GL_REMOVE)
#undef AIMWELL_GL_REMOVE
}

/// GL calls made since the program started counting.
inline long long GlCalls() { return g_glCalls; }

}  // namespace benchsupport
