#pragma once
// The how-to-play page. Opened from the game's menu it also offers the maker's other
// games ("moreGame": true) where that leads somewhere (AppShare::MoreGamesShown); on the
// very first start it comes without that control.
//
// Ownership: owned by its scene object; the control is borrowed from its own tree.
// Main thread only.
#include "framework/tween_view_controller.h"

namespace LogicPuzzle {

class HelpViewController : public Orvek::TweenViewController {
 public:
  Orvek::Platform::Ref<Orvek::Platform::GameObject> moreGameBtn;

  void OnMoreGame();
  // The page's own close controls: a click, then the page closes.
  void OnClose();

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnShow() override;
};

}  // namespace LogicPuzzle
