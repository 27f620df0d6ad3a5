#pragma once
// A question before something that cannot be taken back: a message dialog (title and
// message as there) with two buttons, the one that goes ahead (labelled by "yes") and Cancel. Going ahead closes
// the dialog, then runs the argument "act"; Cancel and the back key only close it. The
// keys' ring starts on Cancel, so a stray Enter never goes ahead. It clicks when it
// opens and when it closes.
//
// Ownership: owned by its scene object; the labels are borrowed from its own tree; the
// action is shared with the screen that asked. Main thread only.
#include "engine/ui_graphics.h"
#include "screens/common_dialog_view_controller.h"

namespace LogicPuzzle {

class ConfirmViewController : public CommonDialogViewController {
 public:
  Orvek::Platform::Ref<Orvek::Platform::TextLabel> yesText;

  // The go-ahead button.
  void OnYes();
  BackResult OnBack() override;

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

 protected:
  void OnShow() override;

 private:
  bool closing_ = false;
};

}  // namespace LogicPuzzle
