#pragma once
// The atlases of every font that is loaded, so that the renderer can send them to the
// GPU while a scene loads rather than on the frame that first shows a font (the bold
// face of the results panel: a 1024x1024 atlas and its mipmaps cost several
// milliseconds to send).

#include <vector>

#include "engine/render/Draw2D.h"

namespace engine {

/// The loaded fonts' atlases, oldest font first, with the small-size atlases made so
/// far (main thread).
const std::vector<const Sprite*>& LoadedFontAtlases();

}  // namespace engine
