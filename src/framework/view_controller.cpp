/*
 * Gives a screen its default answers to its manager and its own calls back into the stack. A view
 * reaches other screens through its `manager` handle, and the methods here cope with that handle
 * being null. EnteredStack marks the view as waiting to be shown; whichever comes later, the stack
 * entry or the enabling, passes the test in ShowWhenReady and runs OnShow. A manager is itself a
 * view, so a chain of handles leads up to the root.
 */
#include "framework/view_controller.h"

#include <exception>

#include "base/log.h"
#include "engine/ui.h"
#include "framework/view_controller_manager.h"

namespace Orvek {

using Utility::Log::Error;
using Utility::Log::Warning;

namespace {
const Platform::ComponentRegistrar<ViewController> kViewControllerType(
    "ViewController", [](Platform::ComponentTypeBuilder<ViewController>& t) {
      t.Method("PopViewController", &ViewController::PopViewController);
      t.Method("SendBack", &ViewController::SendBack);
    });
}  // namespace

ViewController::~ViewController() {
  // A view destroyed behind its manager's back must not stay in the stack list.
  if (ViewControllerManager* m = manager.Get(); m && m != this) m->ForgetDestroyedView(this);
}

void ViewController::SetInteractable(bool value) {
  interactable_ = value;
  if (auto* group = GetComponent<Platform::WidgetGroup>()) group->SetInteractable(value);
}

// Pops the top of the manager's stack, which need not be this view. Without a manager the request
// is passed on.
ViewController::BackResult ViewController::OnBack() {
  if (ViewControllerManager* m = manager.Get()) {
    m->PopChildViewController();
    return BackResult::Done;
  }
  return BackResult::Pass;
}

bool ViewController::OnMessage(const std::string& messagem, const ViewArgs& /*options*/) {
  Error("OnMessage Unknown :" + messagem);
  return false;
}

// Climbs from the view's manager, or from the view itself if it is a manager without one. The root
// may name itself as its manager, so the climb also ends when a step leads back to the same
// manager.
ViewControllerManager* ViewController::GetRootManager() {
  ViewControllerManager* m = manager.Get();
  if (!m) m = dynamic_cast<ViewControllerManager*>(this);
  if (!m) return nullptr;
  for (ViewControllerManager* up = m->manager.Get(); up && up != m; up = m->manager.Get()) m = up;
  return m;
}

ViewController* ViewController::SendResult(const JsonValue& value) {
  ViewControllerManager* m = manager.Get();
  return m ? m->SendChildResult(this, this, value) : nullptr;
}

void ViewController::SendBack() {
  if (ViewControllerManager* root = GetRootManager()) root->OnBack();
}

void ViewController::PopViewController() {
  if (ViewControllerManager* m = manager.Get())
    m->PopChildViewController(this);
  else
    Warning("warning : null.PopViewController");
}

void ViewController::OnEnabled() { ShowWhenReady(); }

void ViewController::OnFirstFrame() { ShowWhenReady(); }

void ViewController::EnteredStack(bool showNow) {
  showPending_ = true;
  if (showNow) ShowWhenReady();
}

void ViewController::ShowWhenReady() {
  if (!showPending_ || !manager || !IsActiveAndEnabled()) return;
  // Cleared before OnShow, so a hook that switches the view off and on does not run it a second
  // time.
  showPending_ = false;
  // Caught here, not by the caller: a manager shows a view in the middle of its own
  // bookkeeping, which a throwing screen must not leave half done.
  try {
    OnShow();
  } catch (const std::exception& e) {
    Error("OnShow of {0} on \"{1}\" failed: {2}", std::string(TypeName()), Object()->Name(), std::string(e.what()));
  }
}

bool ViewController::IsVisibleTransition(TransitionType tp) noexcept {
  return tp == TransitionType::Push || tp == TransitionType::Uncover || tp == TransitionType::SwapIn;
}

void ViewController::VisitFields(Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Enum("viewStyle", viewStyle, {"Modeless", "Modal", "Full"});
  v.Field("invalidInputTransiting", invalidInputTransiting);
  v.Field("parallelTransition", parallelTransition);
}

}  // namespace Orvek
