// What the desktop's and the browser's DesktopHost share (the browser's host is
// engine/src/platform/web/WebHost.cpp; both drive an SDL window): making the host,
// whether it still runs, fullscreen, and the window's and drawable's sizes.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DesktopHost.h"
#include "engine/render/Render.h"
#include "platform/desktop/NativeWindow.h"
#include "platform/desktop/SdlInput.h"

namespace engine {

Result<std::unique_ptr<DesktopHost>> DesktopHost::Create(Engine& engine, const DesktopHostOptions& options) {
  std::unique_ptr<DesktopHost> host(new DesktopHost(engine, options));
  const Status opened = host->Open();
  if (!opened.ok()) return Result<std::unique_ptr<DesktopHost>>::Failure(opened.error());
  return Result<std::unique_ptr<DesktopHost>>(std::move(host));
}

bool DesktopHost::running() const { return !_closeRequested && !_engine.quitRequested(); }

void DesktopHost::SetFullscreen(bool on) {
  // In the browser this is granted inside the key's or click's own event (SDL defers it there).
  if (SDL_SetWindowFullscreen(_native->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) < 0) {
    Log::Warning(std::string("Fullscreen refused (") + SDL_GetError() + ")");
    return;
  }
  _fullscreen = on;
  UpdateSizes();
}

void DesktopHost::UpdateSizes() {
  SDL_GetWindowSize(_native->window, &_windowWidth, &_windowHeight);
  SDL_GL_GetDrawableSize(_native->window, &_drawableWidth, &_drawableHeight);
  if (_drawableWidth <= 0 || _drawableHeight <= 0) {
    _drawableWidth = _windowWidth;
    _drawableHeight = _windowHeight;
  }
  if (Renderer* r = _engine.FindService<Renderer>()) r->SetDrawableSize(_drawableWidth, _drawableHeight);
  _input->SetSizes(_windowWidth, _windowHeight, _drawableWidth, _drawableHeight);
}

}  // namespace engine
