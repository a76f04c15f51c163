#pragma once
// BreakdownView: the results screen's second page, "Breakdown", beside the graph: the
// session's median and best reaction, median time-to-kill, shots per kill and
// head-shot share, and a picture of the misses around the crosshair (each miss a dot
// where it went against the nearest target's centre, left/right and high/low); in
// the Tracking mode the time on target in each second of the session instead. It is
// filled from the session's measures when the session ends, and shown by its tab
// (the graph's tabs bring the graph back).

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace aimwell {

class SessionMeasures;

class BreakdownView : public engine::Component {
 public:
  static constexpr const char* TAB_CAPTION = "BREAKDOWN";

  engine::Ref<engine::GameObject> page;        // shown instead of the graph
  engine::Ref<engine::GameObject> graphFrame;  // hidden while the page shows
  engine::Ref<engine::Button> breakdownTab;
  engine::Ref<engine::Button> scoreTab;
  engine::Ref<engine::Button> accuracyTab;
  engine::Ref<engine::Text> figureNames;   // one line per figure
  engine::Ref<engine::Text> figureValues;  // their values, line by line
  engine::Ref<engine::Text> plotTitle;
  engine::Ref<engine::GameObject> plotArea;  // the picture's square, drawn into
  engine::Ref<engine::Text> plotNote;        // the scale, or why nothing is drawn
  std::shared_ptr<const engine::Sprite> dotSprite;
  engine::Color selectedTabColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Color normalTabColor{1.0f, 1.0f, 1.0f, 1.0f};

  /// The names and values of the figures, one per line, for `measures`.
  static std::string FigureNames();
  static std::string FigureValues(const SessionMeasures& measures);
  /// The picture's half-width in degrees for the misses of `measures`: 2, or the
  /// largest miss rounded up to a whole degree, at most 10.
  static float MissScale(const SessionMeasures& measures);

  /// Fills the page from the session's measures.
  void Fill();
  void Show(bool breakdown);
  bool shown() const { return _shown; }

  void Start() override;

 private:
  void DrawMisses(const SessionMeasures& measures);
  void DrawTracking(const SessionMeasures& measures);

  bool _shown = false;
  engine::Subscription _ended;
  engine::Subscription _started;
  engine::Subscription _tab;
  engine::Subscription _scoreTab;
  engine::Subscription _accuracyTab;
};

}  // namespace aimwell
