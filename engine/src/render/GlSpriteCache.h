#pragma once
// GL textures of the sprites the 2D layer draws, keyed by the Sprite's address.
// A sprite is uploaded when first drawn and again when its `version` (or its pixel
// buffer) changes; textures of sprites not drawn for EVICT_AFTER_FRAMES frames are
// deleted, so sprites that went away do not pin GPU memory. Mipmaps are averaged on
// the CPU (a software GL's glGenerateMipmap on a large atlas costs tens of
// milliseconds) and kept, so that a changed sprite of the same size sends only its
// changed rows (a font atlas that gained glyphs: a whole 1024x1024 chain cost ~5 ms
// on the frame that first shows new text); alpha-only sprites are kept as one channel.

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/render/Draw2D.h"

namespace engine {

class GlSpriteCache {
 public:
  static constexpr long long EVICT_AFTER_FRAMES = 300;

  GlSpriteCache() = default;
  ~GlSpriteCache();
  GlSpriteCache(const GlSpriteCache&) = delete;
  GlSpriteCache& operator=(const GlSpriteCache&) = delete;

  /// The texture of `sprite` (a 1x1 white texture for null or empty sprites), marked as used in `frame`.
  GLuint Get(const Sprite* sprite, long long frame);
  /// Sends `sprite` now if it changed and keeps its texture until the next call, used
  /// or not: the loaded fonts' atlases, when a scene loads.
  void Keep(const std::vector<const Sprite*>& sprites, long long frame);
  /// Deletes textures not used since `frame - EVICT_AFTER_FRAMES` (and not kept).
  void Evict(long long frame);
  std::size_t size() const { return _entries.size(); }
  /// Uploads so far (first uploads and re-uploads), for tests.
  long long uploads() const { return _uploads; }

 private:
  struct Entry {
    const Sprite* sprite;
    const unsigned char* pixels;  // rgba.data() at upload: a new buffer means new pixels
    int width;
    int height;
    std::uint64_t version;
    GLuint texture;
    long long lastUsed;
    bool alphaOnly;  // uploaded as one channel
    bool kept = false;
    std::vector<std::vector<unsigned char>> levels = {};  // the mipmap chain as sent, largest first
  };
  void Upload(Entry& e, const Sprite& s, bool sameSize);
  void Remember(Entry& e, const Sprite& s);

  // The next picture's top level, built before it is compared with the last one.
  std::vector<unsigned char> _level;

  std::vector<Entry> _entries;
  GLuint _white = 0;
  long long _uploads = 0;
};

}  // namespace engine
