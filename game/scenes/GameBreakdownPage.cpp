/*
 * Builds the Breakdown page that stands in for the results graph, and the buttons that play back
 * or export the last session. BuildBreakdownPage makes the tab and the page, then hands both, with
 * the graph frame and its two tabs, to a BreakdownView. BuildReplayButtons runs after it and fills
 * the remaining fields of the same BreakdownPageRefs. Both button handlers fetch the recording
 * from SessionReplay when pressed, so nothing has to be recorded yet while the window is being
 * built.
 */
#include "game/scenes/GameBreakdownPage.h"

#include <ctime>
#include <filesystem>

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayback.h"
#include "game/replay/SessionReplay.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/UiKit.h"
#include "game/session/Gamedatamanager.h"
#include "game/session/RecordKeys.h"
#include "game/session/SessionDate.h"
#include "game/session/SessionRecords.h"
#include "game/session/SessionSetup.h"
#include "game/ui/BreakdownView.h"
#include "game/ui/UiStyle.h"

namespace aimwell::gamescene {
namespace {

using engine::TextAnchor;

// Places text by its top left corner within the page, so the layout below can be read as offsets
// from that corner. Labels ignore raycasts and so don't catch presses.
engine::Text* PageLabel(const char* name, engine::GameObject* parent, const std::string& text, float size,
                        TextAnchor anchor, engine::Color color, engine::Vec2 at, engine::Vec2 box) {
  engine::Text* label = uikit::Label(name, parent, text, size, anchor, color);
  uikit::PlaceTopLeft(label->rectTransform(), at.x, at.y, box);
  label->raycastTarget = false;
  return label;
}

// The last session's replay as a file in the data folder's "replays" folder.
std::string ExportLastSession() {
  // Returns a message for the player in every case, failures included, since the caller puts the
  // result straight into a label.
  const SessionReplayData* replay = SessionReplay::Get().lastRecording();
  const Gamedatamanager* gm = Gamedatamanager::Instance.get();
  if (!replay || !gm) return "No replay of this session to export";
  const std::string store = engine::PlayerPrefs::path();
  if (store.empty()) return "No data folder to export to";
  std::error_code ec;
  // The folder sits beside the PlayerPrefs file: its last path component is dropped and "replays"
  // is put in its place.
  const std::filesystem::path folder = std::filesystem::path(store).parent_path() / "replays";
  // The error_code overload reports a filesystem failure through ec instead of throwing out of the
  // click handler. The message shown depends on the write below.
  std::filesystem::create_directories(folder, ec);
  const std::string name =
      "aimwell-" + TrainingModeName(gm->currentMode) + "-" + CurrentBackupStamp() + ".aimwell-replay";
  const std::string path = (folder / name).string();
  // Date, accuracy and setup are read at the moment of export, not from the recording, so they
  // describe the session only while its state is still current.
  const ReplayInfo info{CurrentSessionDate(), gm->Accuracy(), CurrentSessionSetup()};
  const engine::Status written = WriteReplayFile(path, EncodeReplay(*replay, info));
  return written.ok() ? "Saved " + path : "Not saved: " + written.error();
}

}  // namespace

// Needs graphFrame already placed and sharing window as its parent, because the page copies the
// frame's anchors, pivot, position and size once and doesn't follow later changes.
BreakdownPageRefs BuildBreakdownPage(engine::GameObject* window, engine::GameObject* graphFrame,
                                     engine::Button* scoreTab, engine::Button* accuracyTab, float tabX) {
  BreakdownPageRefs out;
  engine::Button* tab = uikit::TabButton("BreakdownTab", window, BreakdownView::TAB_CAPTION, style::DATA, 34);
  uikit::Place(tab->GetComponent<engine::RectTransform>(), {0.5f, 1.0f}, {0.5f, 1.0f}, {tabX, -250.0f},
               {280.0f, 72.0f});
  out.tab = tab;

  // The page covers the graph's frame exactly.
  auto* frameRect = graphFrame->GetComponent<engine::RectTransform>();
  engine::Image* page = engine::ui::CreateImage("BreakdownPage", window, style::HUD_PLOT_BACKGROUND);
  page->raycastTarget = false;
  auto* rt = page->rectTransform();
  rt->anchorMin = frameRect->anchorMin;
  rt->anchorMax = frameRect->anchorMax;
  rt->pivot = frameRect->pivot;
  rt->anchoredPosition = frameRect->anchoredPosition;
  rt->SetSize(frameRect->size());
  // All of the layout below derives from this size. The HUD passes a frame of 1020 x 410 (900 +
  // 120 wide, 320 + 20 + 70 high).
  const engine::Vec2 size = frameRect->size();
  engine::GameObject* p = page->gameObject();

  const float figureSize = 34.0f;
  // Names and values are two multi-line columns that share font size, top and height, so each
  // value lines up with its name only while both texts have the same line order. The values start
  // at 362, where the names end (32 + 330).
  engine::Text* names = PageLabel("BreakdownNames", p, BreakdownView::FigureNames(), figureSize, TextAnchor::UpperLeft,
                                  style::TEXT_DIM, {32.0f, 32.0f}, {330.0f, size.y - 64.0f});
  engine::Text* values = PageLabel("BreakdownValues", p, "", figureSize, TextAnchor::UpperRight, style::DATA,
                                   {362.0f, 32.0f}, {170.0f, size.y - 64.0f});
  // The picture: a square on the right, its title above and its note below it.
  const float square = size.y - 120.0f;
  // Leaves a margin of 32 and a further 80 on the right, room for the title, which is wider than
  // the square. With a 1020 x 410 frame the square is 290 and plotX is 618, so the title runs from
  // 538 to 988.
  const float plotX = size.x - 32.0f - square - 80.0f;
  engine::Text* title = PageLabel("BreakdownPlotTitle", p, "", 28.0f, TextAnchor::MiddleCenter, style::TEXT,
                                  {plotX - 80.0f, 12.0f}, {square + 160.0f, 40.0f});
  engine::Image* plotBack = engine::ui::CreateImage("BreakdownPlot", p, style::RAISED);
  plotBack->raycastTarget = false;
  uikit::PlaceTopLeft(plotBack->rectTransform(), plotX, 56.0f, {square, square});
  engine::Text* note = PageLabel("BreakdownPlotNote", p, "", 24.0f, TextAnchor::MiddleCenter, style::TEXT_DIM,
                                 {plotX - 120.0f, 56.0f + square + 4.0f}, {square + 240.0f, 36.0f});

  // The view sits on the window, not on the page, so deactivating the page doesn't deactivate the
  // view with it.
  auto* view = window->AddComponent<BreakdownView>();
  view->page = p;
  view->graphFrame = graphFrame;
  view->breakdownTab = tab;
  view->scoreTab = scoreTab;
  view->accuracyTab = accuracyTab;
  view->figureNames = names;
  view->figureValues = values;
  view->plotTitle = title;
  view->plotArea = plotBack->gameObject();
  view->plotNote = note;
  view->dotSprite = engine::Sprite::Circle(32);
  view->selectedTabColor = style::DATA;
  view->normalTabColor = style::RAISED;
  out.view = view;
  return out;
}

// The pivot is each button's bottom left corner, so EXPORT starts one width and one gap after
// REPLAY: with x = -292, width 280 and gap 24 it starts at 12.
void BuildReplayButtons(engine::GameObject* window, float x, float y, engine::Vec2 size, float gap,
                        BreakdownPageRefs& out) {
  engine::Button* replay = uikit::RaisedButton("ReplayButton", window, "REPLAY", 40);
  uikit::Place(replay->GetComponent<engine::RectTransform>(), {0.5f, 0.0f}, {0.0f, 0.0f}, {x, y}, size);
  engine::Button* exportButton = uikit::RaisedButton("ExportButton", window, "EXPORT", 40);
  uikit::Place(exportButton->GetComponent<engine::RectTransform>(), {0.5f, 0.0f}, {0.0f, 0.0f}, {x + size.x + gap, y},
               size);
  engine::Text* exported = uikit::Label("ExportedText", window, "", 24.0f, TextAnchor::MiddleCenter, style::TEXT_DIM);
  uikit::Place(exported->rectTransform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {1200.0f, 30.0f});
  exported->raycastTarget = false;
  replay->onClick.Add([] {
    // Without a recording the press does nothing; without a data manager playback still starts,
    // with an accuracy of 0.
    if (const SessionReplayData* data = SessionReplay::Get().lastRecording()) {
      const Gamedatamanager* gm = Gamedatamanager::Instance.get();
      ReplayPlayback::Start({*data, {CurrentSessionDate(), gm ? gm->Accuracy() : 0.0f, CurrentSessionSetup()}});
    }
  });
  // The handler holds a Ref rather than the raw pointer, so it can test that the label still
  // exists before writing to it.
  engine::Ref<engine::Text> label(exported);
  exportButton->onClick.Add([label] {
    if (label) label->text = ExportLastSession();
  });
  out.replayButton = replay;
  out.exportButton = exportButton;
  out.exportedText = exported;
}

}  // namespace aimwell::gamescene
