#include "platform/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/storage/PlayerPrefs.h"

namespace engine::web {

// clang-format off
EM_JS(void, aimwell_open_tab, (const char* url), {
  var opened = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  if (Module.onOpenUrl) Module.onOpenUrl(UTF8ToString(url), !!opened);
});
EM_JS(void, aimwell_request_lock, (), {
  var canvas = Module.canvas;
  if (!canvas || document.pointerLockElement === canvas) return;
  // One request at a time: the browser refuses a second while the first is open.
  var now = performance.now();
  if (Module.lockAskedAt && now - Module.lockAskedAt < 1000) return;
  Module.lockAskedAt = now;
  try {
    var asked = canvas.requestPointerLock({unadjustedMovement: true});
    // Raw movement is not offered everywhere: then the ordinary lock.
    if (asked && asked.catch) asked.catch(function() {
      var again = canvas.requestPointerLock();
      if (again && again.catch) again.catch(function() {});
    });
  } catch (e) {}
});
EM_JS(int, aimwell_pointer_locked, (), {
  return Module.canvas && document.pointerLockElement === Module.canvas ? 1 : 0;
});
EM_JS(void, aimwell_save_storage, (), {
  if (Module.saveStorage) Module.saveStorage();
});
EM_JS(void, aimwell_note_frame, (double frames, double seconds), {
  Module.framesRun = frames;
  Module.lastFrameWork = seconds;
  // When the first frames were done, milliseconds since the navigation began.
  if (frames <= 3) (Module.frameTimes = Module.frameTimes || [])[frames - 1] = performance.now();
});
EM_JS(void, aimwell_show_quit, (), {
  if (Module.onQuit) Module.onQuit();
});
EM_JS(void, aimwell_keep_stack, (double stackPointer), {
  // postRun runs when main has returned (unwound by the main loop), before the first frame.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function() { stackRestore(stackPointer); });
});
// clang-format on

void OpenInNewTab(const std::string& url) { aimwell_open_tab(url.c_str()); }
bool PointerLocked() { return aimwell_pointer_locked() != 0; }
void RequestPointerLock() { aimwell_request_lock(); }
void SaveStorage() { aimwell_save_storage(); }
void NoteFrame(long long frames, float seconds) {
  aimwell_note_frame(static_cast<double>(frames), static_cast<double>(seconds));
}
void ShowQuit() { aimwell_show_quit(); }
void KeepStackFrom(std::uintptr_t stackPointer) { aimwell_keep_stack(static_cast<double>(stackPointer)); }

void InstallPageHooks() {
  // Every commit: the data folder goes to IndexedDB (the page copies the files that
  // changed, in one IndexedDB transaction).
  PlayerPrefs::SetCommitListener([] { SaveStorage(); });
}

namespace {
// At start-up, so also the runs without a window (a headless autoplay in the page)
// keep what they commit.
[[maybe_unused]] const bool g_hooksInstalled = (InstallPageHooks(), true);
}  // namespace

}  // namespace engine::web
