/*
 * Passes end of frame and quitting straight to PlayerPrefs, adding no logic itself.
 */
#include "engine/storage/PrefsCompletions.h"

#include "engine/storage/PlayerPrefs.h"

namespace engine {

void PrefsCompletions::OnEndFrame() { PlayerPrefs::DeliverCompletions(); }

void PrefsCompletions::OnQuit() { PlayerPrefs::WaitForWrites(); }

}  // namespace engine
