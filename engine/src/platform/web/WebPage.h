#pragma once
// The page around the game (aimwell.html): what the web host asks of the browser.

#include <cstdint>
#include <string>

namespace engine::web {

/// Opens `url` in a new tab, without giving it a handle on this page.
void OpenInNewTab(const std::string& url);
/// The canvas holds the pointer lock.
bool PointerLocked();
/// Asks the browser for the pointer lock on the canvas (granted right after a click).
void RequestPointerLock();
/// Copies the data folder to the browser's persistent storage (IndexedDB) now, or
/// once the copy in progress is done. Never waits.
void SaveStorage();
/// Called once, when the host opens: the store's commits are copied to the browser's
/// storage as they are made.
void InstallPageHooks();
/// After every frame: the page's figures for its tests and benchmarks.
void NoteFrame(long long frames, float seconds);
/// Once main has returned to the page, the stack pointer is set to `stackPointer`
/// for good, so the frames above it stay as they were (see DesktopHost::Run).
void KeepStackFrom(std::uintptr_t stackPointer);
/// The engine quit: the page says so.
void ShowQuit();

}  // namespace engine::web
