#pragma once
// The GL work of a bare frame as a real frame begins it: whatever state the last frame
// left (the 2D pass turns the depth mask off), colour and depth are written and
// cleared over the whole default framebuffer. The caller swaps and finishes.

#include <epoxy/gl.h>

namespace benchsupport {

inline void ClearLikeAFrame(int width, int height, bool gles) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.45f, 0.55f, 0.68f, 1.0f);
  // glClearDepthf is not in desktop GL 3.3 core.
  if (gles)
    glClearDepthf(1.0f);
  else
    glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace benchsupport
