#pragma once
// The manager at the top of the screen tree: the single root instance, its own
// manager, the one that adopts the screens placed under it when the scene starts, and
// the reader of the back key (escape, the phone's back button, the fourth mouse
// button), which it offers after its transitions have advanced in the same frame.
//
// Ownership: as for every manager. `instance` is a safe handle: it reads null once the
// root is gone. Main thread only.
#include <functional>

#include "framework/view_controller_manager.h"

namespace Orvek {

class RootViewControllerManager : public ViewControllerManager {
 public:
  RootViewControllerManager() = default;
  ~RootViewControllerManager() override;

  // The root of the tree; the first root created claims it.
  static RootViewControllerManager* instance() noexcept { return instance_.Get(); }
  static void Setinstance(RootViewControllerManager* root) { instance_ = root; }

  // When set, replaces the built-in back-key handling.
  std::function<void(ViewControllerManager*)> onBackEvent;

  // Called when the screens refuse the back key.
  virtual void OpenBackDisableView();

 protected:
  void OnCreate() override;
  void OnDestroyed() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  static inline Platform::Ref<RootViewControllerManager> instance_;
};

}  // namespace Orvek
