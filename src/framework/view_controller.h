#pragma once
// The base of every screen: a component on the root object of a screen that lives in
// the stack of one ViewControllerManager. It carries the presentation style, the
// transition flags, the creation arguments and the link to its manager, and declares
// the hooks through which the managers drive it.
//
// Ownership: a view is owned by its scene object; the manager whose stack holds it
// decides when that object is destroyed. `manager` is a safe handle (null once the
// manager is gone). Main thread only.
#include <optional>
#include <string>

#include "base/json/json_value.h"
#include "engine/fields.h"
#include "engine/scene.h"

namespace Orvek {

class ViewControllerManager;

using Utility::JsonObject;
using Utility::JsonValue;
// Creation arguments: an object, or none.
using ViewArgs = std::optional<JsonObject>;

class ViewController : public Platform::Component {
 public:
  enum class TransitionType { Push = 0, Pop = 1, Uncover = 2, Cover = 3, SwapIn = 4, SwapOut = 5, Max = 6 };
  enum class ViewStyle { Modeless = 0, Modal = 1, Full = 2 };
  enum class BackResult { Done = 0, Pass = 1, Stop = 2 };

  ViewController() = default;
  ~ViewController() override;

  ViewStyle viewStyle = ViewStyle::Full;
  // Input is locked during a transition only when every view taking part sets this.
  bool invalidInputTransiting = true;
  // Read on the leaving or covered view: false holds the entering view until this
  // view's transition has ended.
  bool parallelTransition = true;
  // The manager whose stack holds this view; the root manager's is the root itself.
  Platform::Ref<ViewControllerManager> manager;

  const ViewArgs& Args() const noexcept { return args_; }
  void SetArgs(ViewArgs args) { args_ = std::move(args); }

  // ---- hooks, in slot order
  virtual void SetInteractable(bool value);
  virtual bool Interactable() const { return interactable_; }
  // Right after entering a stack (manager and args are set by then).
  virtual void NotificationStackEntry() {}
  // When removed for good, just before the scene object is destroyed.
  virtual void NotificationStackRemove() {}
  // Broadcast through the whole tree whenever vc enters or leaves the stack of vcm.
  virtual void NotificationStack(ViewControllerManager* /*vcm*/, ViewController* /*vc*/, bool /*isEntry*/) {}
  // Readiness for the entering transition; the manager waits while below 1.
  virtual float Progress() { return 1.0f; }
  virtual void ProgressUpdate() {}
  virtual void TransitionStart(TransitionType /*type*/) {}
  // Called each frame from the frame of TransitionStart on; true ends the transition.
  virtual bool TransitionUpdate(TransitionType /*type*/) { return true; }
  virtual BackResult OnBack();
  // True consumes the result.
  virtual bool OnResult(ViewController* /*from*/, const JsonValue& /*value*/) { return false; }
  // Menu commands the menu scheme does not know.
  virtual bool OnMessage(const std::string& messagem, const ViewArgs& options);
  // Focus within the view's own manager.
  virtual void OnFocusChanged(bool /*setfocus*/) {}
  // Focus of the whole tree; nextOrPrevVC is the view that lost it (setfocus true) or
  // gained it (false), possibly null.
  virtual void OnNestedFocusChanged(bool /*setfocus*/, ViewController* /*nextOrPrevVC*/) {}
  // Once per stack entry, the first moment the view is both in its stack (manager and
  // args set) and enabled, before its first frame is drawn: the place to build the
  // view from its arguments. A request's view is shown when its transition switches it
  // on; a view that enters while already enabled is shown at once. Switching the view
  // off and on again (covered, uncovered) does not show it again. An exception is
  // logged and the view stays as far as it got.
  virtual void OnShow() {}

  // ---- operations a screen uses on its own stack
  ViewControllerManager* GetRootManager();
  // The view that consumed the result, or null. Works while the view has a manager,
  // including while its leaving transition plays.
  ViewController* SendResult(const JsonValue& value);
  // Asks the root's OnBack (without the root's own back-key handling).
  void SendBack();
  void PopViewController();
  static bool IsVisibleTransition(TransitionType tp) noexcept;

  void VisitFields(Platform::FieldVisitor& visitor) override;

 protected:
  // Both may be the first enabled moment in a stack: an override calls the base.
  void OnEnabled() override;
  void OnFirstFrame() override;

 private:
  friend class ViewControllerManager;
  // The manager's side of OnShow: the view has entered a stack. showNow false holds the
  // show for the view's next enabling (a request's view is switched off at once and
  // on by its transition).
  void EnteredStack(bool showNow);
  void ShowWhenReady();

  ViewArgs args_;
  bool interactable_ = true;
  // Entered a stack and not yet shown there.
  bool showPending_ = false;
};

}  // namespace Orvek
