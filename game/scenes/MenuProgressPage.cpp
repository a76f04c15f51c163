/*
 * Adds the progress view to the statistics window: a third tab, and a page laid exactly over the
 * graph frame with two text lines, a replay button, a plot area and a text for the empty case. One
 * call builds it all and hands the pieces, together with the window's own tabs, dropdown and graph
 * frame, to a ProgressView. The caller must have placed the graph frame first, as its rect is read
 * once and copied.
 */
#include "game/scenes/MenuProgressPage.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/scenes/UiKit.h"
#include "game/ui/ProgressView.h"
#include "game/ui/UiStyle.h"

namespace aimwell::mainmenu {

using engine::TextAnchor;

ProgressView* BuildProgressPage(engine::GameObject* window, engine::GameObject* graphFrame, engine::Button* scoreTab,
                                engine::Button* accuracyTab, engine::Dropdown* modeDropdown, float tabX, float tabY,
                                engine::Vec2 tabSize) {
  engine::Button* tab = uikit::TabButton("ProgressTab", window, ProgressView::TAB_CAPTION, style::DATA);
  uikit::PlaceTopLeft(tab->GetComponent<engine::RectTransform>(), tabX, tabY, tabSize);

  auto* frameRect = graphFrame->GetComponent<engine::RectTransform>();
  const engine::Vec2 size = frameRect->size();
  engine::Image* page = engine::ui::CreateImage("ProgressPage", window, style::RAISED);
  page->raycastTarget = false;
  auto* rt = page->rectTransform();
  // Anchors and pivot are copied along with the position, because the position only means the same
  // place under the same anchors and pivot. Page and frame also share the window as parent, so the
  // numbers carry over.
  rt->anchorMin = frameRect->anchorMin;
  rt->anchorMax = frameRect->anchorMax;
  rt->pivot = frameRect->pivot;
  rt->anchoredPosition = frameRect->anchoredPosition;
  rt->SetSize(size);
  engine::GameObject* p = page->gameObject();

  engine::Text* change =
      uikit::Label("ProgressChangeText", p, "", style::SMALL_SIZE, TextAnchor::MiddleLeft, style::TEXT);
  uikit::PlaceTopLeft(change->rectTransform(), style::PADDING_SMALL, style::GAP_SMALL, {size.x - 220.0f, 28.0f});
  engine::Text* best =
      uikit::Label("ProgressBestText", p, "", style::SMALL_SIZE, TextAnchor::MiddleLeft, style::PRIMARY);
  uikit::PlaceTopLeft(best->rectTransform(), style::PADDING_SMALL, style::GAP_SMALL + 28.0f, {size.x - 220.0f, 28.0f});
  // On the raised page the raised button is told apart by a border of the line colour.
  engine::Image* border = engine::ui::CreateImage("ReplayLastBorder", p, style::LINE);
  border->raycastTarget = false;
  // Two units further out than the button at the top right and 4 larger each way, so a 2-unit rim
  // shows on all sides. It is made before the button in order to lie beneath it.
  uikit::Place(border->rectTransform(), {1.0f, 1.0f}, {1.0f, 1.0f},
               {-style::PADDING_SMALL + 2.0f, -style::GAP_SMALL + 2.0f}, {184.0f, style::TOUCH_TARGET + 4.0f});
  engine::Button* replay = uikit::RaisedButton("ReplayLastButton", p, "REPLAY LAST", style::SMALL_SIZE);
  uikit::Place(replay->GetComponent<engine::RectTransform>(), {1.0f, 1.0f}, {1.0f, 1.0f},
               {-style::PADDING_SMALL, -style::GAP_SMALL}, {180.0f, style::TOUCH_TARGET});

  engine::RectTransform* plot = engine::ui::CreateUiObject("ProgressPlot", p);
  // The bottom margin cancels out: the plot's top edge ends up 64 plus one gap below the page's
  // top, which keeps that strip for the texts and the button.
  uikit::Place(plot, {0.0f, 0.0f}, {0.0f, 0.0f}, {style::PADDING, style::PADDING_SMALL},
               {size.x - 2.0f * style::PADDING, size.y - 64.0f - style::PADDING_SMALL - style::GAP});
  engine::Text* empty =
      uikit::Label("ProgressEmptyText", p, "", style::BODY_SIZE, TextAnchor::MiddleCenter, style::TEXT_DIM);
  uikit::Place(empty->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -20.0f}, {size.x - 48.0f, 40.0f});

  // Put on the window, not on the page, so that switching the page or the graph frame off leaves
  // the view itself active.
  auto* view = window->AddComponent<ProgressView>();
  view->page = p;
  view->graphFrame = graphFrame;
  view->progressTab = tab;
  view->scoreTab = scoreTab;
  view->accuracyTab = accuracyTab;
  view->modeDropdown = modeDropdown;
  view->plotArea = plot->gameObject();
  view->changeText = change;
  view->bestText = best;
  view->emptyText = empty;
  view->replayButton = replay;
  view->replayBorder = border->gameObject();
  view->dotSprite = engine::Sprite::Circle(32);
  view->selectedTabColor = style::DATA;
  view->normalTabColor = style::RAISED;
  return view;
}

}  // namespace aimwell::mainmenu
