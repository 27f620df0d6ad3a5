/*
 * Runs a stack of screens and the transitions between them. A push, pop or swap changes the stack
 * at once, puts the entering view in transDisp and the leaving one in transHide, and may lock
 * input. UpdateTransition then moves both slots on frame by frame until they are done, destroys a
 * view that left for good and gives the focus to the topmost view that is not Modeless. Requests
 * made meanwhile wait in transCache and start one at a time. Managers nest as views in each
 * other's stacks, so results, back requests, focus and notifications travel through a tree.
 */
#include "framework/view_controller_manager.h"

#include <algorithm>
#include <utility>

#include "base/json/json_operation.h"
#include "base/log.h"
#include "commands/url_scheme.h"
#include "engine/services.h"
#include "engine/ui.h"
#include "framework/menu_url_scheme.h"
#include "storage/asset_manager.h"

namespace Orvek {

using Platform::GameObject;
using Utility::JsonOperation;
namespace Log = Utility::Log;
using TT = ViewController::TransitionType;
using VS = ViewController::ViewStyle;

namespace {

const Platform::ComponentRegistrar<ViewControllerManager> kManagerType(
    "ViewControllerManager",
    [](Platform::ComponentTypeBuilder<ViewControllerManager>& t) { t.Base<ViewController>(); });

// The menu scheme lives with the command URLs but drives the managers; registering it
// from here keeps it linked wherever the framework is.
const Platform::LoadHook kMenuScheme([] { MenuUrlScheme::OnInitialize(); });

constexpr const char* kDefaultPrefabPath = "Prefabs/Menu/";

// Path forms: a "?" after the first character splits off the arguments.
void SplitQuery(const std::string& path, std::string& bare, ViewArgs& args) {
  // "Shop?id=3" gives the bare path "Shop", while GetArgs is handed the whole string. With the "?"
  // missing or in front, as in "?id=3", the path stays as it is and the arguments become none.
  const auto q = path.find('?');
  if (q != std::string::npos && q > 0) {
    args = Utility::UrlScheme::GetArgs(path);
    bare = path.substr(0, q);
  } else {
    args.reset();
    bare = path;
  }
}

// An absent view has no say. One view with invalidInputTransiting false is enough to keep input
// open for the whole transition.
bool LocksInput(const ViewController* shown, const ViewController* hidden) {
  return (!hidden || hidden->invalidInputTransiting) && (!shown || shown->invalidInputTransiting);
}

// The 0 at the end is a fallback, and the view there need not be Full. With Full, Modal, Modal and
// idx 2 the walk passes 1 and finds 0; with idx 0 there is nothing to walk and 0 comes back.
int NearestFullBelow(const std::vector<ViewController*>& stack, int idx) {
  for (int i = idx - 1; i >= 0; --i)
    if (stack[i]->viewStyle == VS::Full) return i;
  return 0;
}

}  // namespace

// ---------------------------------------------------------------- slots

bool ViewControllerManager::TransitionState::SetTransition(TransitionType tp, ViewController* vc) {
  m_view = Platform::Ref<ViewController>(vc);
  m_type = tp;
  start = false;
  end = false;
  // False tells push and swap that no view could be created; they stop before touching the stack.
  return vc != nullptr;
}

void ViewControllerManager::TransitionState::Clear() {
  m_view.Reset();
  managerWait = false;
  start = false;
  end = false;
  m_type = TransitionType::Cover;
}

// ---------------------------------------------------------------- lifecycle and names

ViewControllerManager::~ViewControllerManager() {
  // Cuts the link so that a view outliving its manager finds none to call back. Views already
  // linked to another manager are left alone.
  for (ViewController* v : viewStack)
    if (v->manager.Get() == this) v->manager.Reset();
}

void ViewControllerManager::OnCreate() {
  if (managerName_.empty()) return;
  auto it = namedManager.find(managerName_);
  if (it != namedManager.end() && it->second.Get() && it->second.Get() != this)
    Log::Error("Manager name conflict!! : " + managerName_);
  // The later manager takes the name even after a conflict. An entry whose manager is gone is
  // replaced without a message.
  namedManager[managerName_] = Platform::Ref<ViewControllerManager>(this);
}

void ViewControllerManager::OnDestroyed() {
  if (managerName_.empty()) return;
  auto it = namedManager.find(managerName_);
  // Another manager may have taken the name over since; its entry must stay.
  if (it != namedManager.end() && it->second.Get() == this) namedManager.erase(it);
}

void ViewControllerManager::SetManagerName(std::string name) {
  if (auto it = namedManager.find(managerName_); it != namedManager.end()) namedManager.erase(it);
  managerName_ = std::move(name);
  if (!managerName_.empty()) namedManager[managerName_] = Platform::Ref<ViewControllerManager>(this);
}

ViewControllerManager* ViewControllerManager::GetViewControllerManagerWithName(std::string_view name) {
  auto it = namedManager.find(name);
  return it == namedManager.end() ? nullptr : it->second.Get();
}

void ViewControllerManager::VisitFields(Platform::FieldVisitor& v) {
  ViewController::VisitFields(v);
  v.Field("singleModal", singleModal);
  v.Field("firstSiblingIndex", firstSiblingIndex);
  v.Field("managerName", managerName_);
}

void ViewControllerManager::ForgetDestroyedView(ViewController* vc) {
  viewStack.erase(std::remove(viewStack.begin(), viewStack.end(), vc), viewStack.end());
}

// ---------------------------------------------------------------- templates

ViewTemplate ViewControllerManager::LoadViewControllerPrefab(const std::string& path, bool isRequired) {
  // A bare name is looked up in the default folder: "Shop" becomes "Prefabs/Menu/Shop", while
  // "Event/Shop" has a slash and is used unchanged.
  const std::string full = path.find('/') == std::string::npos ? kDefaultPrefabPath + path : path;
  ViewTemplate prefab = AssetManager::Load<Platform::Template>(full);
  if (!prefab && isRequired) Log::Error("Load Error!!:" + full);
  return prefab;
}

// Returns null for an empty template, a failed instantiation or a copy whose root object carries
// no ViewController. The callers take null as the failure of the whole request, so a template that
// did not load needs no check of its own before this point.
ViewController* ViewControllerManager::CreateViewController(const ViewTemplate& prefab, const ViewArgs& args) {
  if (!prefab) return nullptr;
  GameObject* copy = nullptr;
  try {
    copy = prefab->Instantiate(nullptr);
  } catch (const Utility::Error&) {
    return nullptr;
  }
  ViewController* vc = copy ? copy->GetComponent<ViewController>() : nullptr;
  if (!vc) return nullptr;
  // FindViewController compares object names, so the copy takes the template's name here; a "name"
  // argument replaces it below.
  copy->SetName(prefab->Name());
  vc->SetArgs(args);
  if (!args) return vc;
  // An argument overrides the template's style. Text other than these three spellings leaves the
  // style unchanged.
  if (const JsonValue* style = args->Find("viewStyle")) {
    const std::string s = JsonOperation::objectToString(*style, "");
    if (s == "Full")
      vc->viewStyle = VS::Full;
    else if (s == "Modal")
      vc->viewStyle = VS::Modal;
    else if (s == "Modeless")
      vc->viewStyle = VS::Modeless;
  }
  if (const JsonValue* name = args->Find("name")) copy->SetName(JsonOperation::objectToString(*name, ""));
  return vc;
}

// ---------------------------------------------------------------- stack membership

void ViewControllerManager::InsertTransform(ViewController* vc) {
  GameObject* o = vc->Object();
  GameObject* self = Object();
  // A view that is already a child keeps its place among its siblings.
  if (o->Parent() == self) return;
  int reference = -1;
  if (!viewStack.empty()) {
    GameObject* top = viewStack.back()->Object();
    // The top view may sit in a holder object of its own. The holder is then the sibling to
    // measure from, because the view's index inside it says nothing about the order under this
    // manager.
    if (GameObject* holder = top->Parent(); holder && !holder->GetComponent<ViewControllerManager>()) top = holder;
    reference = top->SiblingIndex();
  }
  o->SetParent(self, false);
  // With the top view at sibling 4 the new one goes to 5, directly after it. With an empty stack
  // it takes the place that InstantiateSetup noted for the bottom view.
  o->SetSiblingIndex(reference >= 0 ? reference + 1 : firstSiblingIndex);
}

void ViewControllerManager::SetActiveTransform(ViewController* vc, bool active) {
  if (vc) vc->Object()->SetActive(active);
}

void ViewControllerManager::RemoveTransform(ViewController* vc) {
  // Unlinked before the destruction, so the view's destructor does not call back into this
  // manager. The null handle also marks the view as removed, which RemoveViewController tests.
  vc->manager.Reset();
  GameObject::Destroy(vc->Object());
}

bool ViewControllerManager::InsertViewStack(ViewController* vc) { return EnterViewStack(vc, true); }

// Refuses null and a view that is already stacked. The order matters: the link and the list entry
// come first, so the hooks find the view in place, and the show comes last, when the entry hook
// and the broadcast to the tree have run.
bool ViewControllerManager::EnterViewStack(ViewController* vc, bool showNow) {
  if (!vc || GetStackIndex(vc) >= 0) return false;
  vc->manager = Platform::Ref<ViewControllerManager>(this);
  viewStack.push_back(vc);
  NotificationChildStack(vc, true);
  vc->NotificationStackEntry();
  if (ViewControllerManager* root = GetRootManager()) root->SendNotificationStack(this, vc, true);
  vc->EnteredStack(showNow);
  return true;
}

// Takes the view off the list only. Its object and manager link remain, so it can play its leaving
// transition and still send results; RemoveViewController ends it later.
bool ViewControllerManager::RemoveViewStack(ViewController* vc) {
  auto it = std::find(viewStack.begin(), viewStack.end(), vc);
  if (it == viewStack.end()) return false;
  viewStack.erase(it);
  NotificationChildStack(vc, false);
  return true;
}

// The hooks run while the view and its link still exist. A view without a manager has been removed
// before, so a second call does nothing.
void ViewControllerManager::RemoveViewController(ViewController* vc) {
  if (!vc || !vc->manager) return;
  if (ViewControllerManager* root = GetRootManager()) root->SendNotificationStack(this, vc, false);
  vc->NotificationStackRemove();
  RemoveTransform(vc);
}

// Removes count views from index up, without transitions and from the top down: index 3 and count
// 2 take 4, then 3. Places outside the stack are skipped, so a count of 0 or a list shortened by a
// hook does no harm.
void ViewControllerManager::AbordStack(int index, int count) {
  for (int k = count - 1; k >= 0; --k) {
    const int i = index + k;
    if (i < 0 || i >= GetStackCount()) continue;
    ViewController* v = viewStack[i];
    RemoveViewController(v);
    // The hooks above may have changed the list; take out this view wherever it is.
    if (auto it = std::find(viewStack.begin(), viewStack.end(), v); it != viewStack.end()) viewStack.erase(it);
    NotificationChildStack(v, false);
  }
}

void ViewControllerManager::InstantiateSetup() {
  GameObject* self = Object();
  // Copied first, because entering the stack runs hooks that may change the list of children.
  std::vector<GameObject*> children;
  for (std::size_t i = 0; i < self->ChildCount(); ++i) children.push_back(self->Child(i));
  // Children enter in sibling order, so the first one is the bottom of the stack. This stack is
  // complete before nested managers fill theirs in the second loop.
  for (GameObject* c : children)
    if (auto* vc = c->GetComponent<ViewController>()) InsertViewStack(vc);
  for (GameObject* c : children)
    if (auto* m = c->GetComponent<ViewControllerManager>()) m->InstantiateSetup();
  if (!viewStack.empty()) firstSiblingIndex = viewStack.front()->Object()->SiblingIndex();
}

void ViewControllerManager::PushTransCache(TransCache::Type type, ViewTemplate prefab, ViewController* target,
                                           ViewArgs args) {
  // The target is held by handle. If it is destroyed while the request waits, a pop later finds
  // null and reports an error, and a swap just adds the new view.
  transCache.push_back(TransCache{type, std::move(prefab), Platform::Ref<ViewController>(target), std::move(args)});
}

// ---------------------------------------------------------------- queries

ViewController* ViewControllerManager::FindViewController(std::string_view name, bool activeOnly) const {
  // The search runs from the bottom up, so of two views with the same name the lower one is found.
  // Nested stacks are not searched.
  for (ViewController* v : viewStack)
    if (v->Object()->Name() == name && (!activeOnly || v->Object()->ActiveSelf())) return v;
  return nullptr;
}

ViewController* ViewControllerManager::GetStackTopViewController() const {
  return viewStack.empty() ? nullptr : viewStack.back();
}

ViewController* ViewControllerManager::GetStackBottomViewController() const {
  return viewStack.empty() ? nullptr : viewStack.front();
}

ViewController* ViewControllerManager::GetStackViewController(int index) const {
  return index < 0 || index >= GetStackCount() ? nullptr : viewStack[index];
}

int ViewControllerManager::GetStackIndex(const ViewController* vc) const {
  auto it = std::find(viewStack.begin(), viewStack.end(), vc);
  return it == viewStack.end() ? -1 : static_cast<int>(it - viewStack.begin());
}

// Finds the topmost view that is not Modeless. includeInactive makes no test of activity here: it
// sends the search into nested managers, whose inner focus is preferred to the manager itself,
// even when that manager is Modeless.
ViewController* ViewControllerManager::GetFocusViewController(bool includeInactive) {
  for (int i = GetStackCount() - 1; i >= 0; --i) {
    ViewController* v = viewStack[i];
    if (includeInactive)
      if (auto* m = dynamic_cast<ViewControllerManager*>(v))
        if (ViewController* inner = m->GetFocusViewController(true)) return inner;
    if (v->viewStyle != VS::Modeless) return v;
  }
  return nullptr;
}

// ---------------------------------------------------------------- results and back

ViewController* ViewControllerManager::SendChildResult(ViewController* child, ViewController* from,
                                                       const JsonValue& value) {
  // Offers the result to the views beneath the child, nearest first, then to the manager, then
  // repeats this one level up with the manager as the child. A child that has already left the
  // list has no place in it, so its manager is asked directly.
  ViewControllerManager* m = this;
  while (m) {
    if (const int ci = m->GetStackIndex(child); ci >= 0) {
      // A copy, since OnResult may push or pop views while the loop runs.
      const std::vector<ViewController*> beneath(m->viewStack.begin(), m->viewStack.begin() + ci);
      for (auto it = beneath.rbegin(); it != beneath.rend(); ++it)
        if ((*it)->OnResult(from, value)) return *it;
    }
    // The default OnResult of a manager asks its whole stack from the top, so a view that declined
    // above can be asked again.
    if (m->OnResult(from, value)) return m;
    ViewControllerManager* up = m->manager.Get();
    // A root that is its own manager ends the climb here; otherwise the loop would never finish.
    if (!up || up == m) return nullptr;
    child = m;
    m = up;
  }
  return nullptr;
}

bool ViewControllerManager::OnResult(ViewController* from, const JsonValue& value) {
  return SendGlobalResult(from, value) != nullptr;
}

ViewController* ViewControllerManager::SendGlobalResult(ViewController* from, const JsonValue& value) {
  const std::vector<ViewController*> stack = viewStack;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if ((*it)->OnResult(from, value)) return *it;
  return nullptr;
}

// Asks from the top down until a view answers something other than Pass. The default answer of a
// view in a stack is to pop that stack, so views beneath get a turn only when those above pass.
// While a transition runs nothing is asked.
ViewController::BackResult ViewControllerManager::OnBack() {
  if (!IsReadyTransition()) return BackResult::Pass;
  const std::vector<ViewController*> stack = viewStack;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (BackResult r = (*it)->OnBack(); r != BackResult::Pass) return r;
  return BackResult::Pass;
}

// A nested manager hands the broadcast on to its own stack, which is how a message from the root
// reaches the whole tree.
void ViewControllerManager::NotificationStack(ViewControllerManager* vcm, ViewController* vc, bool isEntry) {
  SendNotificationStack(vcm, vc, isEntry);
}

void ViewControllerManager::SendNotificationStack(ViewControllerManager* vcm, ViewController* vc, bool isEntry) {
  const std::vector<ViewController*> stack = viewStack;
  for (ViewController* v : stack) v->NotificationStack(vcm, vc, isEntry);
}

// ---------------------------------------------------------------- focus

ViewController* ViewControllerManager::TreeFocus() {
  ViewControllerManager* root = GetRootManager();
  return root ? root->GetFocusViewController(true) : nullptr;
}

// Callers read TreeFocus before they change a stack and pass it here afterwards. The old view
// hears of its loss before the new one hears of its gain.
void ViewControllerManager::NotifyTreeFocus(ViewController* before) {
  ViewController* after = TreeFocus();
  if (before == after) return;
  if (before) before->OnNestedFocusChanged(false, after);
  if (after) after->OnNestedFocusChanged(true, before);
}

// Moves the focus to a stack index, with -1 for none. Gaining it also restores views that an
// earlier focus change had switched off, and a Full view switches off what it hides. Because the
// focus is kept as an index, callers drop it before they take the focused view off the list.
void ViewControllerManager::SetFocus(int idx) {
  if (idx == focusView) return;
  if (ViewController* old = GetStackViewController(focusView)) old->OnFocusChanged(false);
  if (ViewController* v = GetStackViewController(idx)) {
    // A Modal leaves the views behind it visible, so everything down to the nearest Full one must
    // come back with it.
    const int low = v->viewStyle == VS::Modal ? NearestFullBelow(viewStack, idx) : idx;
    SetActiveTransform(v, true);
    // focusDisables maps stack indices to the objects switched off here. With Full, Modal, Full
    // and the focus on 2, entries 0 and 1 are stored; when the focus goes to the Modal at 1, low
    // is 0 and hi is 1, so both are switched on again. Entries under low stay off.
    if (!focusDisables.empty()) {
      const int hi = std::max(focusDisables.rbegin()->first, 0);
      for (int k = low; k <= hi; ++k) {
        auto it = focusDisables.find(k);
        if (it == focusDisables.end()) continue;
        if (GameObject* o = it->second.Get()) o->SetActive(true);
        focusDisables.erase(it);
      }
    }
    v->OnFocusChanged(true);
    // Repeated because the focus hook may have switched the object off.
    SetActiveTransform(v, true);
    // The hook may have changed the stack; switch off beneath only while idx still holds v.
    if (idx > 0 && v->viewStyle == VS::Full && GetStackViewController(idx) == v) {
      const int b = NearestFullBelow(viewStack, idx);
      if (viewStack[b]->Object()->Parent()) {
        for (int k = b; k < idx; ++k) {
          ViewController* below = viewStack[k];
          GameObject* o = below->Object();
          // Views that are already off are not recorded, so a later focus change does not switch
          // on something that was hidden for another reason, such as a covered view.
          if (o && o->ActiveSelf()) {
            SetActiveTransform(below, false);
            focusDisables[k] = Platform::Ref<GameObject>(o);
          }
        }
      }
    }
  }
  focusView = idx;
}

// ---------------------------------------------------------------- input lock

Platform::InputModule* ViewControllerManager::FindInputModule() {
  // Looked up again once the cached module is gone. The result is null while there is no event
  // system, so callers test it.
  if (!inputModule)
    if (Platform::EventSystem* es = Platform::EventSystem::Current())
      inputModule = Platform::Ref<Platform::InputModule>(es->Module());
  return inputModule.Get();
}

// Locks are counted: the first one switches input off and the last release switches it on. Two
// locks bring the counter to 2; the first release leaves 1 and input stays off, the second reaches
// 0.
void ViewControllerManager::SetEventSystemEnabled(bool enabled) {
  if (!enabled) {
    if (eventSystemCounter == 0) {
      if (Platform::InputModule* m = FindInputModule()) m->SetEnabled(false);
      // Keys typed during the change reach the screen it leaves on top.
      Platform::Keys::Hold(true);
    }
    ++eventSystemCounter;
    return;
  }
  --eventSystemCounter;
  if (eventSystemCounter > 0) return;
  // A release without a lock, for instance after ForceTransitionInputUnlock, must not leave -1, or
  // the next lock would not see 0 and would not switch input off.
  if (eventSystemCounter < 0) eventSystemCounter = 0;
  if (Platform::InputModule* m = FindInputModule()) m->SetEnabled(true);
  Platform::Keys::Hold(false);
}

// Drops all counted locks at once, whoever took them.
void ViewControllerManager::ForceTransitionInputUnlock() {
  if (Platform::InputModule* m = FindInputModule()) m->SetEnabled(true);
  Platform::Keys::Hold(false);
  eventSystemCounter = 0;
}

int ViewControllerManager::RegisterTransitionAction(TransitionAction action) {
  transitionAction_.emplace_back(nextActionId_, std::move(action));
  return nextActionId_++;
}

void ViewControllerManager::UnregisterTransitionAction(int id) {
  std::erase_if(transitionAction_, [id](const auto& e) { return e.first == id; });
}

void ViewControllerManager::NotifyTransitionAction(TransitionType type, ViewController* vc) {
  // Runs over a copy, so an action may register or unregister others. One that is removed during
  // the round is still called in it.
  const auto actions = transitionAction_;
  for (const auto& [id, act] : actions)
    if (act) act(type, vc);
}

// ---------------------------------------------------------------- the transition machine

void ViewControllerManager::OnFrame() { UpdateTransition(); }

// Advances the leaving side first, then the entering side, closes the transition when both are
// done, and then starts a queued request. The manager hooks sit between the two: a leaving view
// plays its own part before them, an entering view after them.
void ViewControllerManager::UpdateTransition() {
  EndOrphanedTransition();
  if (transDisp.view() || transHide.view()) {
    // A transition goes on frame by frame, some of them showing nothing new (a screen
    // waiting for the one it replaces): an idle backend must not sleep through them.
    Platform::Wake::Within(0);
    // The leaving side is over only when both the view's part and the manager's hook that follows
    // it have ended.
    auto hideFinished = [this] { return transHide.end && !transHide.managerWait; };
    if (ViewController* h = transHide.view()) {
      const TT th = transHide.type();
      if (!transHide.end && !transHide.managerWait) {
        if (!transHide.start) {
          NotifyTransitionAction(th, h);
          transHide.start = true;
          h->TransitionStart(th);
        }
        // Runs in the same frame as the start, so a transition with nothing to play is over at
        // once.
        transHide.end = h->TransitionUpdate(th);
        if (transHide.end) {
          transHide.managerWait = ManagerTransitionStart(th, h);
          if (transHide.managerWait) transHide.managerWait = ManagerTransitionUpdate(th, h);
        }
      } else if (transHide.end && transHide.managerWait) {
        transHide.managerWait = ManagerTransitionUpdate(th, h);
      }
    }

    ViewController* d = transDisp.view();
    if (d && !transDisp.end) {
      const TT td = transDisp.type();
      // An entering view that is not ready stays switched off and only gets ProgressUpdate. The
      // leaving side above does not wait for it.
      if (d->Progress() < 1.0f) {
        d->ProgressUpdate();
      } else {
        ViewController* h = transHide.view();
        // Unless the leaving view allows a parallel transition, the entering one is held until the
        // leaving side is over.
        if (!h || hideFinished() || IsParallelTransition(h)) {
          if (!transDisp.start) {
            if (!transDisp.managerWait) {
              // Switching the view on comes first, because this runs its pending OnShow: the view
              // is built before its transition starts. While managerWait is set this block is
              // skipped, so the manager's start hook is not run again.
              SetActiveTransform(d, true);
              transDisp.managerWait = ManagerTransitionStart(td, d);
            }
            if (transDisp.managerWait) transDisp.managerWait = ManagerTransitionUpdate(td, d);
            if (!transDisp.managerWait) {
              NotifyTransitionAction(td, d);
              transDisp.start = true;
              d->TransitionStart(td);
              transDisp.end = d->TransitionUpdate(td);
            }
          } else {
            transDisp.end = d->TransitionUpdate(td);
          }
        }
        h = transHide.view();
        // In a sequential change the old view goes off as soon as it has finished, rather than
        // staying visible under the entering one.
        if (h && hideFinished() && !IsParallelTransition(h)) SetActiveTransform(h, false);
      }
    }

    // Read again, since the hooks above may have destroyed either view, whose handle is then null.
    d = transDisp.view();
    ViewController* h = transHide.view();
    const bool dispDone = !d || (transDisp.end && !transDisp.managerWait);
    if ((d || h) && dispDone && (!h || hideFinished())) {
      const TT th = transHide.type();
      if (h) {
        SetActiveTransform(h, false);
        // A view leaving by Cover stays in the stack, only switched off, and waits for its
        // Uncover. Pop and SwapOut have already taken theirs off the list, so the object is
        // destroyed here.
        if (th == TT::Pop || th == TT::SwapOut) RemoveViewController(h);
      }
      // Cleared before EndTransition, so a request made from its focus hook finds both slots
      // empty.
      transDisp.Clear();
      transHide.Clear();
      EndTransition();
    }
  }

  if (IsReadyTransition() && !transCache.empty()) {
    // Taken off the queue before it runs, because the request may queue another one, as a pop
    // through a Modal does.
    TransCache c = std::move(transCache.front());
    transCache.pop_front();
    switch (c.type) {
      case TransCache::Type::Pop: PopChildViewController(c.target.Get()); break;
      case TransCache::Type::Push: PushChildViewController(std::move(c.prefab), std::move(c.args)); break;
      case TransCache::Type::Swap:
        SwapChildViewController(c.target.Get(), std::move(c.prefab), std::move(c.args));
        break;
    }
  }
}

// Empties the stack without playing anything. The entering view is normally still on the list and
// goes with it; a view leaving by Pop or SwapOut is no longer listed, so the slots are read and
// removed separately. For a view already removed, the null manager link makes that second call do
// nothing.
void ViewControllerManager::ForceClearViewControllerStack() {
  if (viewStack.empty() && IsReadyTransition()) return;
  AbordStack(0, GetStackCount());
  ViewController* d = transDisp.view();
  ViewController* h = transHide.view();
  transDisp.Clear();
  transHide.Clear();
  if (d) RemoveViewController(d);
  if (h) RemoveViewController(h);
  transActive_ = false;
  transLocked_ = false;
  ForceTransitionInputUnlock();
}

// ---------------------------------------------------------------- requests

void ViewControllerManager::BeginTransition() {
  transActive_ = true;
  // The decision is stored, so EndTransition gives back exactly the lock taken here even if the
  // views or their flags have changed by then.
  transLocked_ = LocksInput(transDisp.view(), transHide.view());
  if (transLocked_) StartTrans();
}

void ViewControllerManager::EndTransition() {
  transActive_ = false;
  if (std::exchange(transLocked_, false)) EndTrans();
  // The focus goes to the topmost view that is not Modeless. If there is none, focusView keeps its
  // value.
  for (int i = GetStackCount() - 1; i >= 0; --i)
    if (viewStack[i]->viewStyle != VS::Modeless) {
      SetFocus(i);
      break;
    }
}

// Push, pop and swap call this before anything else, so they do not queue behind a transition that
// can no longer end by itself.
void ViewControllerManager::EndOrphanedTransition() {
  // Both views of a running transition were destroyed from outside: nothing is left
  // to finish it, so it ends here, giving back the input lock it took.
  if (!transActive_ || transDisp.view() || transHide.view()) return;
  transDisp.Clear();
  transHide.Clear();
  EndTransition();
}

void ViewControllerManager::CloseRequest() {
  TransitionState& d = transDisp;
  TransitionState& h = transHide;
  // A slot without a view passes null, and its type then carries no meaning.
  NotificationChildTransition(d.type(), d.view(), h.type(), h.view());
}

void ViewControllerManager::PushChildViewController(const std::string& path) {
  std::string bare;
  ViewArgs args;
  SplitQuery(path, bare, args);
  PushChildViewController(LoadViewControllerPrefab(bare, true), std::move(args));
}

// Uses the path as given: a "?" in it is not split off, since the arguments come separately.
void ViewControllerManager::PushChildViewController(const std::string& path, ViewArgs args) {
  PushChildViewController(LoadViewControllerPrefab(path, true), std::move(args));
}

void ViewControllerManager::PushChildViewController(ViewTemplate prefab) {
  PushChildViewController(std::move(prefab), std::nullopt);
}

// Adds a view on top and starts its Push, with a Cover for the view it hides. The request is
// queued while another transition runs. A view that cannot be created leaves the stack unchanged.
void ViewControllerManager::PushChildViewController(ViewTemplate prefab, ViewArgs args) {
  EndOrphanedTransition();
  // The transition advances in OnFrame, which a switched-off object does not get.
  if (!Object()->ActiveSelf()) Object()->SetActive(true);
  if (!IsReadyTransition()) {
    PushTransCache(TransCache::Type::Push, std::move(prefab), nullptr, std::move(args));
    return;
  }
  ViewController* vc = CreateViewController(prefab, args);
  if (!transDisp.SetTransition(TT::Push, vc)) {
    Log::Error(
        "PushChildViewController : failed newVC != null && null != (transDisp.view = "
        "newVC.GetComponent<ViewController>() as ViewController)");
    return;
  }
  ViewController* before = TreeFocus();
  NotificationChildPreStack(vc, true);
  // Walks down to find what is covered. A Full view covers the nearest Full one; a Modal covers
  // the nearest Modal if singleModal is set and no Full comes first; a Modeless one covers nothing
  // and leaves the focus alone. Pushing Full C on Full A and Modal B covers A, and B goes off when
  // C gets the focus at the end.
  if (vc->viewStyle != VS::Modeless) {
    for (int i = GetStackCount() - 1; i >= 0; --i) {
      if (i == focusView) SetFocus(-1);
      ViewController* v = GetStackViewController(i);
      if (!v) continue;
      if (v->viewStyle == VS::Full) {
        if (vc->viewStyle == VS::Full) transHide.SetTransition(TT::Cover, v);
        break;
      }
      if (singleModal && vc->viewStyle == VS::Modal && v->viewStyle == VS::Modal) {
        transHide.SetTransition(TT::Cover, v);
        break;
      }
    }
  }
  // Placed before it enters the list, because InsertTransform measures from the view that is on
  // top until now.
  InsertTransform(vc);
  // Switched off below and on by its transition, which shows it.
  EnterViewStack(vc, false);
  NotifyTreeFocus(before);
  vc->Object()->SetActive(false);
  CloseRequest();
  BeginTransition();
}

void ViewControllerManager::PopChildViewController() {
  if (ViewController* top = GetStackTopViewController()) PopChildViewController(top);
}

// Removes a view from anywhere in the stack with a single visible transition; the other views that
// must go are removed at once.
void ViewControllerManager::PopChildViewController(ViewController* popTatget) {
  EndOrphanedTransition();
  if (!Object()->ActiveSelf()) Object()->SetActive(true);
  // Tested before queueing and again when the queued pop runs, since the target may have left the
  // stack in between.
  if (!popTatget || GetStackIndex(popTatget) < 0) {
    Log::Error("PopChildViewController : failed viewStack.Contains(popTatget) : {0}",
               popTatget ? popTatget->Object()->Name() : std::string("null"));
    return;
  }
  if (!IsReadyTransition()) {
    PushTransCache(TransCache::Type::Pop, nullptr, popTatget, std::nullopt);
    return;
  }
  ViewController* before = TreeFocus();
  int t = GetStackIndex(popTatget);
  ViewController* focus = GetFocusViewController(false);
  const int f = GetStackIndex(focus);
  const int n = GetStackCount();
  ViewController* leaving = popTatget;
  // The target lies under the focus, so the focus view is the one seen leaving. With Full A, B, C
  // and a pop of B, t is 1 and f is 2: B is removed at once and C leaves, uncovering A. If C is a
  // Modal, it alone leaves and the pop of B is queued to follow.
  if (t < f) {
    AbordStack(f + 1, n - 1 - f);
    leaving = focus;
    if (focus->viewStyle == VS::Full)
      AbordStack(t, f - t);
    else
      PushTransCache(TransCache::Type::Pop, nullptr, popTatget, std::nullopt);
  } else {
    AbordStack(t + 1, n - 1 - t);
  }
  // Where the leaving view stands now (the hooks of the aborted views may have moved it).
  t = GetStackIndex(leaving);
  if (t < 0) return;
  NotificationChildPreStack(leaving, false);
  // A Full view uncovers the nearest Full one beneath. With singleModal a Modal uncovers the next
  // view that is not Modeless, provided it is a Modal too. This mirrors what a push covers.
  if (leaving->viewStyle == VS::Full) {
    for (int i = t - 1; i >= 0; --i)
      if (viewStack[i]->viewStyle == VS::Full) {
        transDisp.SetTransition(TT::Uncover, viewStack[i]);
        break;
      }
  } else if (leaving->viewStyle == VS::Modal && singleModal) {
    for (int i = t - 1; i >= 0; --i) {
      if (viewStack[i]->viewStyle == VS::Modeless) continue;
      if (viewStack[i]->viewStyle == VS::Modal) transDisp.SetTransition(TT::Uncover, viewStack[i]);
      break;
    }
  }
  transHide.SetTransition(TT::Pop, leaving);
  // Must precede RemoveViewStack: focusView is an index, and once the view is off the list the
  // index would name another view or none.
  if (leaving->viewStyle != VS::Modeless && t == focusView) SetFocus(-1);
  RemoveViewStack(leaving);
  CloseRequest();
  NotifyTreeFocus(before);
  BeginTransition();
}

void ViewControllerManager::SwapChildViewController(ViewController* swapTatget, const std::string& path,
                                                    ViewArgs args) {
  SwapChildViewController(swapTatget, LoadViewControllerPrefab(path, true), std::move(args));
}

// A null target is accepted and the new view is simply added, whereas a target outside the stack
// is an error that ends the request.
void ViewControllerManager::SwapChildViewController(ViewController* swapTatget, ViewTemplate prefab, ViewArgs args) {
  EndOrphanedTransition();
  if (swapTatget && GetStackIndex(swapTatget) < 0) {
    Log::Error("SwapChildViewController : failed swapTatget == null || viewStack.Contains(swapTatget)");
    return;
  }
  if (!Object()->ActiveSelf()) Object()->SetActive(true);
  if (IsReadyTransition())
    doSwapChildViewController(TT::SwapIn, TT::SwapOut, swapTatget, std::move(prefab), std::move(args));
  else
    PushTransCache(TransCache::Type::Swap, std::move(prefab), swapTatget, std::move(args));
}

void ViewControllerManager::SwapTopChildViewController(const std::string& path) {
  std::string bare;
  ViewArgs args;
  SplitQuery(path, bare, args);
  SwapTopChildViewController(LoadViewControllerPrefab(bare, true), std::move(args));
}

void ViewControllerManager::SwapTopChildViewController(const std::string& path, ViewArgs args) {
  SwapTopChildViewController(LoadViewControllerPrefab(path, true), std::move(args));
}

void ViewControllerManager::SwapTopChildViewController(ViewTemplate prefab) {
  SwapTopChildViewController(std::move(prefab), std::nullopt);
}

// On an empty stack the target is null, so the new view enters without replacing anything.
void ViewControllerManager::SwapTopChildViewController(ViewTemplate prefab, ViewArgs args) {
  SwapChildViewController(GetStackTopViewController(), std::move(prefab), std::move(args));
}

void ViewControllerManager::SwapBottomChildViewController(const std::string& path) {
  std::string bare;
  ViewArgs args;
  SplitQuery(path, bare, args);
  SwapBottomChildViewController(LoadViewControllerPrefab(bare, true), std::move(args));
}

void ViewControllerManager::SwapBottomChildViewController(const std::string& path, ViewArgs args) {
  SwapBottomChildViewController(LoadViewControllerPrefab(path, true), std::move(args));
}

void ViewControllerManager::SwapBottomChildViewController(ViewTemplate prefab) {
  SwapBottomChildViewController(std::move(prefab), std::nullopt);
}

void ViewControllerManager::SwapBottomChildViewController(ViewTemplate prefab, ViewArgs args) {
  SwapChildViewController(GetStackBottomViewController(), std::move(prefab), std::move(args));
}

// Creates the new view first, so a failure leaves the old one in place. It then settles which view
// is seen leaving, takes that one off the list and adds the new view on top.
void ViewControllerManager::doSwapChildViewController(TransitionType disptrans, TransitionType hidetrans,
                                                      ViewController* swapTatget, ViewTemplate prefab, ViewArgs args) {
  ViewController* vc = CreateViewController(prefab, args);
  if (!transDisp.SetTransition(disptrans, vc)) {
    Log::Error(
        "SwapChildViewController : failed newVC != null && null != (transDisp.view = "
        "newVC.GetComponent<ViewController>() as ViewController)");
    return;
  }
  ViewController* before = TreeFocus();
  NotificationChildPreStack(swapTatget, false);
  NotificationChildPreStack(vc, true);
  ViewController* target = swapTatget;
  if (target && GetStackIndex(target) >= 0) {
    // A differing style widens the swap of a view that is not Full to the nearest Full one at or
    // beneath it. Swapping Modal B on Full A for a Full C makes A the target: A is removed at once
    // below, B leaves by SwapOut and only C remains. A Full target is kept, with a warning.
    if (vc->viewStyle != target->viewStyle) {
      if (target->viewStyle == VS::Full) {
        Log::Warning("SwapChildViewController : failed viewStyle {0}", target->Object()->Name());
      } else {
        for (int i = GetStackIndex(target); i >= 0; --i)
          if (viewStack[i]->viewStyle == VS::Full) {
            target = viewStack[i];
            break;
          }
      }
    }
    const int t = GetStackIndex(target);
    const int n = GetStackCount();
    // The target is not on top. Views above the focus go without a transition, as do those from a
    // target under the focus up to it, so the focus view is the one that leaves.
    if (t < n - 1) {
      ViewController* focus = GetFocusViewController(false);
      const int f = GetStackIndex(focus);
      if (f >= 0) {
        AbordStack(f + 1, n - 1 - f);
        if (t < f) AbordStack(t, f - t);
        target = focus;
      } else {
        // Nothing holds the focus (every view is an overlay): the target itself
        // leaves with the transition and only the views above it go at once.
        AbordStack(t + 1, n - 1 - t);
      }
    }
    transHide.SetTransition(hidetrans, target);
    // As in a pop, the focus is dropped while its index still names the leaving view.
    if (target->viewStyle != VS::Modeless && GetStackIndex(target) == focusView) SetFocus(-1);
    RemoveViewStack(target);
  }
  // After the removal, so the place is measured from the views that remain, or taken from
  // firstSiblingIndex if none do.
  InsertTransform(vc);
  // Switched off below and on by its transition, which shows it.
  EnterViewStack(vc, false);
  NotifyTreeFocus(before);
  vc->Object()->SetActive(false);
  CloseRequest();
  BeginTransition();
}

}  // namespace Orvek
