#include "framework/root_view_controller_manager.h"

#include "base/log.h"
#include "engine/services.h"
#include "platform/ads.h"

namespace Orvek {

namespace {
const Platform::ComponentRegistrar<RootViewControllerManager> kRootType(
    "RootViewControllerManager",
    [](Platform::ComponentTypeBuilder<RootViewControllerManager>& t) { t.Base<ViewControllerManager>(); });
}

RootViewControllerManager::~RootViewControllerManager() = default;

void RootViewControllerManager::OnCreate() {
  ViewControllerManager::OnCreate();
  if (!instance()) {
    Setinstance(this);
    manager = this;
  }
}

void RootViewControllerManager::OnDestroyed() {
  if (instance() == this) {
    Setinstance(nullptr);
    manager = nullptr;
  }
  ViewControllerManager::OnDestroyed();
}

void RootViewControllerManager::OnFirstFrame() {
  ViewControllerManager::OnFirstFrame();
  InstantiateSetup();
}

void RootViewControllerManager::OnFrame() {
  ViewControllerManager::OnFrame();
  // A transition holding the input lock swallows the key, and so does a full-screen ad:
  // the back key belongs to the ad while it covers the game.
  if (!IsEventSystemEnabled() || Platform::Ads::FullScreenAdShowing()) return;
  if (!Platform::Keys::WentDown(Platform::KeyCode::Escape) && !Platform::Keys::WentDown(Platform::KeyCode::MouseBack))
    return;
  if (onBackEvent) {
    onBackEvent(this);
    return;
  }
  if (OnBack() == BackResult::Stop) OpenBackDisableView();
}

void RootViewControllerManager::OpenBackDisableView() { Utility::Log::Warning("BackDisable view is not implemented."); }

}  // namespace Orvek
