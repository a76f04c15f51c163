/*
 * Switches pages by activating one object and recolouring the tabs, with one shared selection
 * function behind both the clicks and the initial state.
 */
#include "game/scenes/PanelTabs.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/ui/UiStyle.h"

namespace aimwell::uikit {

engine::GameObject* Page(const char* name, engine::GameObject* parent) {
  engine::RectTransform* rt = engine::ui::CreateUiObject(name, parent);
  rt->Stretch();
  return rt->gameObject();
}

void LinkTabs(const std::vector<engine::Button*>& tabs, const std::vector<engine::GameObject*>& pages) {
  // The click handlers outlive the caller's vectors, so they hold references that can be tested
  // before use.
  std::vector<engine::Ref<engine::Button>> tabRefs(tabs.begin(), tabs.end());
  std::vector<engine::Ref<engine::GameObject>> pageRefs(pages.begin(), pages.end());
  auto select = [tabRefs, pageRefs](std::size_t chosen) {
    // With two pages and chosen = 1, page 0 goes inactive and page 1 active; an empty reference is
    // skipped.
    for (std::size_t i = 0; i < pageRefs.size(); ++i)
      if (pageRefs[i]) pageRefs[i]->SetActive(i == chosen);
    for (std::size_t i = 0; i < tabRefs.size(); ++i)
      if (tabRefs[i])
        if (auto* image = tabRefs[i]->GetComponent<engine::Image>())
          image->color = i == chosen ? style::DATA : style::RAISED;
  };
  for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i]->onClick.Add([select, i] { select(i); });
  select(0);
}

}  // namespace aimwell::uikit
