/*
 * Plots a mode's whole session history and swaps that plot with the graph occupying the same
 * place. The tabs all end in Show, which switches the two objects and calls Refresh when the plot
 * opens. Refresh clears the plot, loads the stored sessions and draws everything again; a mode
 * change repeats this only while the plot is shown. The id kept in _newest carries the last loaded
 * session from Refresh to the replay button.
 */
#include "game/ui/ProgressView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/analysis/ProgressSummary.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/ReplaySource.h"
#include "game/session/AllTimeHistory.h"
#include "game/session/RecordKeys.h"
#include "game/ui/NumberFormat.h"
#include "game/ui/PlotMarks.h"
#include "game/ui/UiStyle.h"

namespace aimwell {
namespace {
void Colour(const engine::Ref<engine::Button>& tab, engine::Color color) {
  if (!tab) return;
  if (auto* image = tab->GetComponent<engine::Image>()) image->color = color;
}
}  // namespace

void ProgressView::Start() {
  if (progressTab) _tab = progressTab->onClick.Subscribe([this] { Show(true); });
  if (scoreTab) _scoreTab = scoreTab->onClick.Subscribe([this] { Show(false); });
  if (accuracyTab) _accuracyTab = accuracyTab->onClick.Subscribe([this] { Show(false); });
  if (modeDropdown)
    _dropdown = modeDropdown->onValueChanged.Add([this](int) {
      // A hidden plot can skip this, since Show(true) reads the chosen mode afresh.
      if (_shown) Refresh();
    });
  if (replayButton)
    _replay = replayButton->onClick.Subscribe([this] {
      if (_newest == 0) return;
      auto replay = LoadStoredReplay(_newest);
      if (!replay) {
        engine::Log::Warning("The session's replay cannot be watched: " + replay.error());
        if (changeText) changeText->text = "This session's replay cannot be read";
        return;
      }
      ReplayPlayback::Start(std::move(replay.value()));
    });
  Show(false);
}

void ProgressView::OnDisable() { Show(false); }

void ProgressView::Show(bool progress) {
  _shown = progress;
  if (page) page->SetActive(progress);
  if (graphFrame) graphFrame->SetActive(!progress);
  Colour(progressTab, progress ? selectedTabColor : normalTabColor);
  // Only opening recolours the other two tabs. On closing, this method cannot tell which of them
  // was pressed, so it leaves their colours alone.
  if (progress) {
    Colour(scoreTab, normalTabColor);
    Colour(accuracyTab, normalTabColor);
    Refresh();
  }
}

void ProgressView::Refresh() {
  if (!plotArea) return;
  // Cleared before loading, so the early return for a mode without sessions leaves no marks of the
  // previous mode.
  plot::Clear(plotArea.get());
  const auto mode = static_cast<TrainingMode>(modeDropdown ? modeDropdown->value() : 0);
  auto loaded = LoadAllTimeSessions(mode);
  // A failed read continues as an empty list: the replay button is hidden and _newest falls back
  // to 0.
  std::vector<AllTimeSession> sessions = loaded ? std::move(loaded.value()) : std::vector<AllTimeSession>{};
  if (!loaded) engine::Log::Warning("The all-time history could not be read: " + loaded.error());
  _sessions = sessions.size();
  // Relies on the list running from oldest to newest, as the plot's left-to-right order does.
  _newest = sessions.empty() ? 0 : sessions.back().id;
  if (replayButton) replayButton->gameObject()->SetActive(!sessions.empty());
  if (replayBorder) replayBorder->SetActive(!sessions.empty());
  if (emptyText) {
    emptyText->text = "No sessions yet - play a " + TrainingModeName(mode) + " session";
    emptyText->gameObject()->SetActive(sessions.empty());
  }
  if (sessions.empty()) {
    if (changeText) changeText->text = "";
    if (bestText) bestText->text = "";
    return;
  }

  std::vector<ProgressPoint> points;
  points.reserve(sessions.size());
  for (const AllTimeSession& s : sessions) points.push_back({static_cast<float>(s.score), s.endedAt});
  const ProgressSummary summary = SummarizeProgress(points);

  engine::GameObject* area = plotArea.get();
  const engine::Vec2 size = area->GetComponent<engine::RectTransform>()->size();
  // Starting from 0 and 1 keeps the range at least 1.1 high after the headroom below is added, so
  // `at` never divides by zero, even when each score is 0.
  float low = 0.0f, high = 1.0f;
  for (const ProgressPoint& p : points) {
    low = std::min(low, p.score);
    high = std::max(high, p.score);
  }
  // Headroom above the best score: with a best of 200 and no negative scores the top is 220, and
  // the best dot sits at about 91% of the height.
  high *= 1.1f;
  const float n = static_cast<float>(points.size());
  auto at = [&](std::size_t i, float value) {
    // A lone session goes in the middle, because n - 1 would be zero. With five sessions, index 1
    // lies at a quarter of the width.
    const float x = points.size() == 1 ? size.x * 0.5f : size.x * static_cast<float>(i) / (n - 1.0f);
    return engine::Vec2{x, (value - low) / (high - low) * size.y};
  };
  // `low` is never above 0, so this is the line of score zero. Multiplying by {0, 1} drops the x
  // that `at` returns and starts the line at the left edge.
  plot::Segment(area, at(0, std::max(low, 0.0f)) * engine::Vec2{0.0f, 1.0f}, {size.x, at(0, std::max(low, 0.0f)).y},
                2.0f, style::LINE);
  // Dots shrink as they crowd: 20 sessions give 12 (capped), 50 give 8, 100 give 5 (the floor).
  const float dot = std::clamp(400.0f / n, 5.0f, 12.0f);
  for (std::size_t i = 0; i < points.size(); ++i)
    plot::Dot(area, at(i, points[i].score), dot, {style::DATA.r, style::DATA.g, style::DATA.b, 0.55f}, dotSprite);
  for (std::size_t i = 1; i < points.size(); ++i)
    plot::Segment(area, at(i - 1, summary.rollingAverage[i - 1]), at(i, summary.rollingAverage[i]), 3.0f, style::TEXT);
  if (summary.best) {
    const engine::Vec2 b = at(*summary.best, points[*summary.best].score);
    // A disc 10 units wider goes under the normal dot, leaving a ring 5 units wide around it.
    plot::Dot(area, b, dot + 10.0f, style::PRIMARY, dotSprite);
    plot::Dot(area, b, dot, style::DATA, dotSprite);
    if (bestText)
      bestText->text =
          "Personal best " + FormatInt(sessions[*summary.best].score) + " (" + sessions[*summary.best].date + ")";
  }
  if (changeText)
    changeText->text = (summary.change.empty() ? std::string("One session so far") : summary.change) + "  -  " +
                       FormatInt(static_cast<long long>(points.size())) + " sessions, line: average of the last 20";
}

}  // namespace aimwell
