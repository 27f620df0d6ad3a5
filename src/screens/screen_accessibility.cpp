/*
 * Gives dialogs and icon buttons their role and name for a screen reader, and moves the
 * accessibility focus within a dialog.
 */
#include "screens/screen_accessibility.h"

#include "engine/accessibility.h"
#include "engine/ui_graphics.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;

void DescribeDialog(Platform::GameObject& dialog, const Platform::Button* focused) {
  Platform::Accessible& a = Platform::Accessible::Of(dialog);
  a.SetRole(Platform::AccessibleRole::Dialog);
  std::string title;
  // Disabled or hidden labels and those with no plain text are passed over, so the first readable
  // one names the dialog; if none is left, the name is empty.
  for (const Platform::TextLabel* text : dialog.GetComponentsInChildren<Platform::TextLabel>()) {
    if (!text->IsActiveAndEnabled()) continue;
    title = Platform::Accessibility::PlainText(text->Text());
    if (!title.empty()) break;
  }
  a.SetName(std::move(title));
  Platform::Accessibility::SetFocus(focused ? focused->Object() : &dialog);
}

void NameButton(Platform::GameObject& button, std::string name) {
  Platform::Accessible& a = Platform::Accessible::Of(button);
  a.SetRole(Platform::AccessibleRole::Button);
  a.SetName(std::move(name));
}

}  // namespace LogicPuzzle
