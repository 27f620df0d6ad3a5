#pragma once
// A screen that owns a stack of screens. Managers nest (a manager sits in another
// manager's stack), so the screens form a tree under the root manager.
//
// A navigation request (push, pop, swap) fills the two transition slots, `transDisp`
// for the view being shown and `transHide` for the view being hidden, and takes an
// input lock; the per-frame step plays the slots out through the views' transition
// hooks and, once both sides are done, removes a leaving view, releases the lock and
// moves the focus. Requests that arrive while a slot is filled wait in `transCache`
// and are replayed one per frame. When the views of both slots are destroyed from
// outside mid-transition, the next step ends it and gives the lock back.
//
// Ownership: the manager owns the views of its stack and of its slots; a view leaves
// for good through RemoveViewController, which destroys its scene object (deferred to
// the end of the frame, so a hook that triggered it finishes on a live object).
// Templates belong to the asset registry. The named-manager registry and the input
// lock are process-wide. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/templates.h"
#include "framework/view_controller.h"

namespace Orvek {

namespace Platform {
class InputModule;
}

// A stored screen template; null when there is none.
using ViewTemplate = std::shared_ptr<const Platform::Template>;

class ViewControllerManager : public ViewController {
 public:
  // One transition slot. Compared by value.
  struct TransitionState {
    TransitionType type() const noexcept { return m_type; }
    ViewController* view() const noexcept { return m_view.Get(); }
    bool start = false;
    bool end = false;
    // The manager's own transition for this slot is running.
    bool managerWait = false;

    // Keeps managerWait; true when vc is not null.
    bool SetTransition(TransitionType tp, ViewController* vc);
    void Clear();
    bool operator==(const TransitionState& o) const noexcept {
      return m_type == o.m_type && view() == o.view() && start == o.start && end == o.end &&
             managerWait == o.managerWait;
    }

   private:
    TransitionType m_type = TransitionType::Cover;
    Platform::Ref<ViewController> m_view;
  };

  // A request received while a transition was running. Compared by value.
  struct TransCache {
    enum class Type { Pop = 0, Push = 1, Swap = 2 };
    Type type = Type::Pop;
    ViewTemplate prefab;
    Platform::Ref<ViewController> target;
    ViewArgs args;
    bool operator==(const TransCache& o) const noexcept {
      return type == o.type && prefab == o.prefab && target == o.target && args == o.args;
    }
  };

  using TransitionAction = std::function<void(TransitionType, ViewController*)>;

  ViewControllerManager() = default;
  ~ViewControllerManager() override;

  // ---- process-wide state
  // Input-lock depth; input is enabled exactly when it is 0.
  static inline std::int32_t eventSystemCounter = 0;
  static inline Platform::Ref<Platform::InputModule> inputModule;
  static inline std::map<std::string, Platform::Ref<ViewControllerManager>, std::less<>> namedManager;

  // ---- instance state
  std::vector<ViewController*> viewStack;  // index 0 is the bottom
  std::int32_t focusView = -1;
  std::map<std::int32_t, Platform::Ref<Platform::GameObject>> focusDisables;
  TransitionState transDisp;
  TransitionState transHide;
  std::deque<TransCache> transCache;

  const std::string& ManagerName() const noexcept { return managerName_; }
  void SetManagerName(std::string name);
  static ViewControllerManager* GetViewControllerManagerWithName(std::string_view name);

  // ---- hooks (continuing the view's slot order)
  void NotificationStack(ViewControllerManager* vcm, ViewController* vc, bool isEntry) override;
  BackResult OnBack() override;
  bool OnResult(ViewController* from, const JsonValue& value) override;
  virtual void NotificationChildStack(ViewController* /*target*/, bool /*isEntry*/) {}
  virtual void NotificationChildPreStack(ViewController* /*target*/, bool /*isEntry*/) {}
  virtual void NotificationChildTransition(TransitionType /*dispType*/, ViewController* /*dispVc*/,
                                           TransitionType /*hideType*/, ViewController* /*hideVc*/) {}
  virtual bool IsParallelTransition(ViewController* vc) { return vc->parallelTransition; }
  // A manager's own transition for a slot; true while it is still busy.
  virtual bool ManagerTransitionStart(TransitionType /*type*/, ViewController* /*vc*/) { return false; }
  virtual bool ManagerTransitionUpdate(TransitionType /*type*/, ViewController* /*vc*/) { return false; }
  virtual void ForceClearViewControllerStack();
  virtual void InsertTransform(ViewController* vc);
  virtual void SetActiveTransform(ViewController* vc, bool active);
  virtual void RemoveTransform(ViewController* vc);

  // ---- navigation requests
  void PushChildViewController(const std::string& path);
  void PushChildViewController(const std::string& path, ViewArgs args);
  void PushChildViewController(ViewTemplate prefab);
  void PushChildViewController(ViewTemplate prefab, ViewArgs args);
  void PopChildViewController();
  void PopChildViewController(ViewController* popTatget);
  void SwapChildViewController(ViewController* swapTatget, const std::string& path, ViewArgs args);
  void SwapChildViewController(ViewController* swapTatget, ViewTemplate prefab, ViewArgs args);
  void SwapTopChildViewController(const std::string& path);
  void SwapTopChildViewController(const std::string& path, ViewArgs args);
  void SwapTopChildViewController(ViewTemplate prefab);
  void SwapTopChildViewController(ViewTemplate prefab, ViewArgs args);
  void SwapBottomChildViewController(const std::string& path);
  void SwapBottomChildViewController(const std::string& path, ViewArgs args);
  void SwapBottomChildViewController(ViewTemplate prefab);
  void SwapBottomChildViewController(ViewTemplate prefab, ViewArgs args);
  void doSwapChildViewController(TransitionType disptrans, TransitionType hidetrans, ViewController* swapTatget,
                                 ViewTemplate prefab, ViewArgs args);

  // ---- templates and stack membership
  // A path without "/" is looked up under "Prefabs/Menu/".
  static ViewTemplate LoadViewControllerPrefab(const std::string& path, bool isRequired);
  // A copy of the template as a screen (no parent yet), or null.
  ViewController* CreateViewController(const ViewTemplate& prefab, const ViewArgs& args);
  // Adopts the views already placed under the manager, recursively.
  void InstantiateSetup();
  // Enters vc into the stack; an enabled vc is shown (OnShow) at once.
  bool InsertViewStack(ViewController* vc);
  bool RemoveViewStack(ViewController* vc);
  void RemoveViewController(ViewController* vc);
  void AbordStack(int index, int count);
  bool IsReadyTransition() const noexcept { return !transDisp.view() && !transHide.view(); }
  void PushTransCache(TransCache::Type type, ViewTemplate prefab, ViewController* target, ViewArgs args);

  // ---- queries
  ViewController* FindViewController(std::string_view name, bool activeOnly) const;
  ViewController* GetStackTopViewController() const;
  ViewController* GetStackBottomViewController() const;
  ViewController* GetStackViewController(int index) const;
  int GetStackCount() const noexcept { return static_cast<int>(viewStack.size()); }
  int GetStackIndex(const ViewController* vc) const;
  ViewController* GetFocusViewController(bool includeInactive);

  // ---- results
  ViewController* SendChildResult(ViewController* child, ViewController* from, const JsonValue& value);
  ViewController* SendGlobalResult(ViewController* from, const JsonValue& value);
  void SendNotificationStack(ViewControllerManager* vcm, ViewController* vc, bool isEntry);

  // ---- transitions, focus and the input lock
  // Observers told before every view's TransitionStart; the id unregisters.
  int RegisterTransitionAction(TransitionAction action);
  void UnregisterTransitionAction(int id);
  void SetFocus(int idx);
  static void StartTrans() { SetEventSystemEnabled(false); }
  static void EndTrans() { SetEventSystemEnabled(true); }
  static void SetEventSystemEnabled(bool enabled);
  static bool IsEventSystemEnabled() noexcept { return eventSystemCounter == 0; }
  static void ForceTransitionInputUnlock();

  void VisitFields(Platform::FieldVisitor& visitor) override;

  // Drops a view whose object was destroyed without going through the manager.
  void ForgetDestroyedView(ViewController* vc);

 protected:
  // Creation, destruction and per-frame steps.
  void OnCreate() override;
  void OnDestroyed() override;
  void OnFrame() override;
  // One step of the transition machine (the per-frame step runs it).
  void UpdateTransition();

  bool singleModal = true;
  std::int32_t firstSiblingIndex = 0;

 private:
  std::string managerName_;
  std::vector<std::pair<int, TransitionAction>> transitionAction_;
  int nextActionId_ = 1;

  static Platform::InputModule* FindInputModule();
  ViewController* TreeFocus();
  void NotifyTreeFocus(ViewController* before);
  void NotifyTransitionAction(TransitionType type, ViewController* vc);
  // InsertViewStack; showNow false leaves the view's OnShow to its next enabling.
  bool EnterViewStack(ViewController* vc, bool showNow);
  void CloseRequest();
  // A request filled the slots: takes the input lock when the views ask for it.
  void BeginTransition();
  // Both sides are done: gives back the lock the transition took and moves the focus.
  void EndTransition();
  void EndOrphanedTransition();

  // A transition is under way, and whether it took the input lock. Kept apart from the
  // slots, whose views can be destroyed from outside while they play.
  bool transActive_ = false;
  bool transLocked_ = false;
};

}  // namespace Orvek
