#pragma once
// The 2D layer drawn over the 3D view: textured and coloured quads in screen pixels
// (origin at the bottom-left corner, y up), drawn in the order they were added.
// The user interface fills it; the renderer draws it. Text is laid out on the CPU by
// Font into glyph quads that sample the font's atlas.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Result.h"
#include "engine/math/Math.h"

namespace engine {

/// A picture: RGBA pixels, top row first. `version` changes whenever the pixels do,
/// so a renderer knows to upload it again.
struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  std::uint64_t version = 1;
  /// Every pixel is white and only alpha carries the picture (a glyph atlas): the
  /// renderer may keep just that one channel.
  bool alphaOnly = false;
  /// A filled anti-aliased white circle of `size` pixels (dots, joystick rings).
  static std::shared_ptr<Sprite> Circle(int size);
};

struct Quad2D {
  Vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left; screen pixels
  // Texture coordinates of the bottom-left and top-right corners: u runs right, v up
  // from the picture's bottom row, so the defaults show the whole sprite upright.
  Vec2 uv0{0.0f, 0.0f};
  Vec2 uv1{1.0f, 1.0f};
  Color color = Color::White();
  const Sprite* sprite = nullptr;  // none: a plain filled quad

  /// Turns the corners by `degrees` (counter-clockwise) about `pivot` (screen pixels).
  void Rotate(float degrees, Vec2 pivot);
};

class DrawList2D {
 public:
  void Clear() { _quads.clear(); }
  void Add(const Quad2D& q) { _quads.push_back(q); }
  /// An axis-aligned rectangle, optionally rotated by `degrees` (counter-clockwise)
  /// about `pivot` (screen pixels).
  void AddRect(Vec2 min, Vec2 max, Color color, const Sprite* sprite = nullptr, float degrees = 0.0f,
               Vec2 pivot = Vec2(0.0f));
  const std::vector<Quad2D>& quads() const { return _quads; }
  std::size_t size() const { return _quads.size(); }

 private:
  std::vector<Quad2D> _quads;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// A TTF font rasterised into an atlas. Sizes are pixel heights of the em square.
class Font {
 public:
  /// The game's default font: DejaVu Sans from the assets' fonts/ folder.
  static std::shared_ptr<Font> Default();
  /// Loads a TTF file; an unreadable file is an error.
  static Result<std::shared_ptr<Font>> Load(const std::string& path);

  virtual ~Font() = default;
  /// Width and height in pixels of `text` (one line per '\n') at `size`.
  virtual Vec2 Measure(std::string_view text, float size) const = 0;
  virtual float LineHeight(float size) const = 0;
  /// Appends one quad per visible glyph: text laid out in the box [min, max] with the
  /// alignment, rotated by `degrees` about `pivot`. Glyph quads sample `atlas()`, or
  /// at small sizes an atlas of glyphs made for that pixel size (see each quad's sprite).
  virtual void Layout(std::string_view text, float size, Vec2 min, Vec2 max, TextAnchor alignment, Color color,
                      float degrees, Vec2 pivot, DrawList2D& out) const = 0;
  /// The largest size in [minSize, maxSize] (whole pixels) at which `text` fits the box
  /// [width x height]; minSize when even that does not fit. Found from Measure.
  virtual float BestFitSize(std::string_view text, float width, float height, float minSize, float maxSize) const;
  /// The atlas of large text.
  virtual const Sprite& atlas() const = 0;
};

/// The per-engine 2D layer. Providers (the UI's canvases) append their quads when the
/// renderer asks, once per drawn frame, in the order they were added.
class Overlay2D : public EngineService {
 public:
  static Overlay2D& Get();
  using Provider = std::function<void(DrawList2D&, int screenWidth, int screenHeight)>;
  HandlerId AddProvider(Provider p) { return _providers.Add(std::move(p)); }
  /// A provider removed while the list is being built is not asked again.
  void RemoveProvider(HandlerId id) { _providers.Remove(id); }
  /// A provider drawn after every ordinary one, whenever those were added (tools over
  /// every screen, such as a performance readout).
  HandlerId AddTopProvider(Provider p) { return _topProviders.Add(std::move(p)); }
  void RemoveTopProvider(HandlerId id) { _topProviders.Remove(id); }
  /// Clears the list and asks every provider to fill it.
  const DrawList2D& Build(int screenWidth, int screenHeight);
  const DrawList2D& list() const { return _list; }

 private:
  Event<DrawList2D&, int, int> _providers;
  Event<DrawList2D&, int, int> _topProviders;
  DrawList2D _list;
};

}  // namespace engine
