/*
 * Fills and switches the results page that shares its place with the graph. Start ties it to the
 * session events and the three tabs: a session's end calls Fill, a session's start calls
 * Show(false), and the tabs call Show either way. Fill reads the current session measures, writes
 * the figure texts, then clears the plot area and draws one of two pictures depending on the game
 * mode. Page objects, tabs and texts are optional and are checked before use.
 */
#include "game/ui/BreakdownView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analysis/SessionBreakdown.h"
#include "game/analysis/SessionMeasures.h"
#include "game/session/Gamedatamanager.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/PlotMarks.h"
#include "game/ui/UiStyle.h"

namespace aimwell {
namespace {

// An absent figure becomes a dash, so the value still takes up its line and the rows below stay
// level with their names.
std::string Seconds(const std::optional<float>& s) { return s ? FormatF2(*s) + " s" : "-"; }

void Colour(const engine::Ref<engine::Button>& tab, engine::Color color) {
  if (!tab) return;
  if (auto* image = tab->GetComponent<engine::Image>()) image->color = color;
}

}  // namespace

std::string BreakdownView::FigureNames() {
  return "Median reaction\nBest reaction\nMedian time-to-kill\nShots per kill\nHead-shot share\nTime on target";
}

// The lines must keep the order and number of FigureNames, because the two texts are matched only
// by line. An absent ratio shows a dash; a head-shot share of 0.256 is scaled to 25.6 and rounded
// to 26%.
std::string BreakdownView::FigureValues(const SessionMeasures& measures) {
  const SessionBreakdown b = SummarizeSession(measures);
  return Seconds(b.medianReaction) + "\n" + Seconds(b.bestReaction) + "\n" + Seconds(b.medianTimeToKill) + "\n" +
         (b.shotsPerKill ? FormatF1(*b.shotsPerKill) : std::string("-")) + "\n" +
         (b.headShotShare ? FormatInt(static_cast<std::int32_t>(std::lround(*b.headShotShare * 100.0f))) + "%"
                          : std::string("-")) +
         "\n" + FormatF1(b.timeOnTarget) + " s";
}

// Only misses with a target count. A largest error of 3.2 degrees gives 4, 0.4 rounds up to 1 and
// is raised to 2, and 14 is held at 10. The lower bound also keeps DrawMisses from dividing by
// zero when there are no misses.
float BreakdownView::MissScale(const SessionMeasures& measures) {
  float largest = 0.0f;
  for (const ShotMeasure& s : measures.shots())
    if (!s.hit && s.target >= 0) largest = std::max({largest, std::fabs(s.error.yaw), std::fabs(s.error.pitch)});
  return std::clamp(std::ceil(largest), 2.0f, 10.0f);
}

void BreakdownView::Start() {
  if (Gamedatamanager* gm = Gamedatamanager::Instance.get()) {
    _ended = gm->OnGameEnded.Subscribe([this] { Fill(); });
    _started = gm->OnGameStarted.Subscribe([this] { Show(false); });
  }
  if (breakdownTab) _tab = breakdownTab->onClick.Subscribe([this] { Show(true); });
  if (scoreTab) _scoreTab = scoreTab->onClick.Subscribe([this] { Show(false); });
  if (accuracyTab) _accuracyTab = accuracyTab->onClick.Subscribe([this] { Show(false); });
  // Hides the page directly instead of through Show(false), which would also activate graphFrame.
  if (page) page->SetActive(false);
  Colour(breakdownTab, normalTabColor);
}

void BreakdownView::Show(bool breakdown) {
  // The page's objects start with the results (after the session's end): filled here.
  if (breakdown && !_shown) Fill();
  // Set after the check above, so that pressing the tab again while the page is showing does not
  // refill it.
  _shown = breakdown;
  if (page) page->SetActive(breakdown);
  if (graphFrame) graphFrame->SetActive(!breakdown);
  Colour(breakdownTab, breakdown ? selectedTabColor : normalTabColor);
  // Going back to the graph leaves the colours of the other two tabs as they are; only this page's
  // own tab is reset above.
  if (breakdown) {
    Colour(scoreTab, normalTabColor);
    Colour(accuracyTab, normalTabColor);
  }
}

void BreakdownView::Fill() {
  const SessionMeasures& measures = CurrentSessionMeasures();
  if (figureNames) figureNames->text = FigureNames();
  if (figureValues) figureValues->text = FigureValues(measures);
  if (!plotArea) return;
  // Fill can run twice for one session, at its end and again when the tab opens, so the earlier
  // drawing has to go first or the marks would pile up.
  plot::Clear(plotArea.get());
  if (Gamedatamanager::CurrentModeOrDefault() == TrainingMode::Tracking)
    DrawTracking(measures);
  else
    DrawMisses(measures);
}

void BreakdownView::DrawMisses(const SessionMeasures& measures) {
  engine::GameObject* area = plotArea.get();
  // plotArea must carry a RectTransform. Positions below are in its units, measured from the lower
  // left corner.
  const engine::Vec2 size = area->GetComponent<engine::RectTransform>()->size();
  const engine::Vec2 centre = size * 0.5f;
  const float scale = MissScale(measures);
  // The crosshair's lines and a ring at half the scale.
  plot::Segment(area, {0.0f, centre.y}, {size.x, centre.y}, 2.0f, style::LINE);
  plot::Segment(area, {centre.x, 0.0f}, {centre.x, size.y}, 2.0f, style::LINE);
  plot::Mark(area, {4.0f, centre.y + 4.0f}, {0.0f, 0.0f}, {120.0f, 28.0f}, "left", style::SMALL_SIZE * 1.5f,
             style::TEXT_DIM, engine::TextAnchor::LowerLeft);
  plot::Mark(area, {size.x - 4.0f, centre.y + 4.0f}, {1.0f, 0.0f}, {120.0f, 28.0f}, "right", style::SMALL_SIZE * 1.5f,
             style::TEXT_DIM, engine::TextAnchor::LowerRight);
  plot::Mark(area, {centre.x + 6.0f, size.y - 4.0f}, {0.0f, 1.0f}, {120.0f, 28.0f}, "high", style::SMALL_SIZE * 1.5f,
             style::TEXT_DIM, engine::TextAnchor::UpperLeft);
  plot::Mark(area, {centre.x + 6.0f, 4.0f}, {0.0f, 0.0f}, {120.0f, 28.0f}, "low", style::SMALL_SIZE * 1.5f,
             style::TEXT_DIM, engine::TextAnchor::LowerLeft);
  int misses = 0;
  for (const ShotMeasure& s : measures.shots()) {
    if (s.hit || s.target < 0) continue;
    ++misses;
    // Right is right; a shot below the centre (positive pitch) lies below it.
    const float x = std::clamp(s.error.yaw / scale, -1.0f, 1.0f);
    // Errors beyond the scale are pinned to the edge. With scale 4 in a 400 by 400 area, yaw 2
    // gives x 0.5 and lands at 300, while pitch 8 gives -2, is clamped to -1 and lands on the
    // bottom edge at 0.
    const float y = std::clamp(-s.error.pitch / scale, -1.0f, 1.0f);
    plot::Dot(area, {centre.x + x * centre.x, centre.y + y * centre.y}, 14.0f, style::WARNING, dotSprite);
  }
  plot::Dot(area, centre, 10.0f, style::DATA, dotSprite);  // the target's centre
  if (plotTitle) plotTitle->text = "Where the misses went (" + FormatInt(misses) + ")";
  if (plotNote)
    plotNote->text =
        misses == 0 ? "No misses: every shot hit"
                    : "Edges at " + FormatInt(static_cast<std::int32_t>(scale)) + "\u00B0 from the target's centre";
}

void BreakdownView::DrawTracking(const SessionMeasures& measures) {
  engine::GameObject* area = plotArea.get();
  const engine::Vec2 size = area->GetComponent<engine::RectTransform>()->size();
  const std::vector<float>& seconds = measures.onTargetPerSecond();
  // At least one column, so that an empty session does not divide the width by zero.
  const std::size_t n = std::max<std::size_t>(seconds.size(), 1);
  const float width = size.x / static_cast<float>(n);
  plot::Segment(area, {0.0f, 1.0f}, {size.x, 1.0f}, 2.0f, style::LINE);
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    const float share = std::clamp(seconds[i], 0.0f, 1.0f);
    // Each bar stands in the middle of its column. With 60 seconds across 600 units a column is 10
    // wide, the first bar is centred at 5 and is 7 thick, leaving a gap of 3 to the next.
    const float x = (static_cast<float>(i) + 0.5f) * width;
    // A second with no time on target gets no bar at all. Others start at 2, just above the base
    // line, and a full second ends 2 below the top.
    if (share > 0.0f)
      plot::Segment(area, {x, 2.0f}, {x, 2.0f + share * (size.y - 4.0f)}, std::max(2.0f, width * 0.7f), style::DATA);
  }
  if (plotTitle) plotTitle->text = "Time on target, each second";
  if (plotNote) plotNote->text = "Full height: the whole second on the bot";
}

}  // namespace aimwell
