#pragma once
// Keyboard play of a dialog's buttons: Tab and Shift+Tab step through them in template
// order, the arrows move to the nearest one in their direction (or scroll the dialog's
// page when it has one, as Page Up, Page Down, Home and End do), and Enter or Space
// presses the one with the ring, through the same tap a finger makes. The ring (a line
// in the text's colour a little outside the button's rounded shape, the panel's colour
// between) appears with the first of these keys; until then Enter either presses the
// first button (enterPressesFirst: a message's OK) or only shows the ring there, as
// Space always does.
//
// Acts only while its screen is the top of its stack, no transition holds the input
// and no full-screen ad covers the game.
//
// Ownership: a component on a screen's root object, beside its view controller; the
// buttons and the ring are objects of that screen. Main thread only.
#include <vector>

#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/ui_event_system.h"
#include "engine/ui_scroll_view.h"
#include "screens/binding_color_asset.h"

namespace LogicPuzzle {

// Scrolls the scroll view holding the object (if any) just far enough to show it whole.
void KeepInView(Orvek::Platform::GameObject* obj);

class KeyFocus final : public Orvek::Platform::Component {
 public:
  // The button the ring starts on (the first in template order when unset).
  Orvek::Platform::Ref<Orvek::Platform::Button> first;
  bool enterPressesFirst = false;
  Orvek::Platform::AssetRef<Orvek::BindingColorAsset> ringColor, gapColor;

  // The button the ring is on; null while no key has been used.
  Orvek::Platform::Button* Focused() const;
  void SetFirst(Orvek::Platform::Button* button) { first = Orvek::Platform::Ref<Orvek::Platform::Button>(button); }
  // Whether the keys reach this screen now.
  bool Live() const;

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnFrame() override;

 private:
  Orvek::Platform::Ref<Orvek::Platform::Button> focused_;
  Orvek::Platform::Ref<Orvek::Platform::GameObject> ring_;

  std::vector<Orvek::Platform::Button*> Buttons() const;
  Orvek::Platform::Button* Start(const std::vector<Orvek::Platform::Button*>& buttons) const;
  void Focus(Orvek::Platform::Button* button);
  void Press(Orvek::Platform::Button* button);
  Orvek::Platform::ScrollView* Page() const;  // the screen's page that scrolls, if any
  bool Scroll(int dy);
  // Pages down (positive) or up; toEnd: to the end or the top instead.
  void ScrollPage(int pages, bool toEnd);
};

}  // namespace LogicPuzzle
