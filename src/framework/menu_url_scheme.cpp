/*
 * Carries out menu URLs as calls on screens and their managers. MenuHandler splits the URL, lets
 * SplitMenuScheme resolve the host into command, path, screen and manager, joins the query
 * arguments with the caller's option and then dispatches on the command. Commands that open a
 * screen get its template from PathToPrefab, which asks the registered resolvers when the normal
 * load finds nothing. ResponseNotificator sends received URLs back through UrlScheme::Open. The
 * resolver list is the only changing state held here.
 */
#include "framework/menu_url_scheme.h"

#include <algorithm>

#include "base/json/json_operation.h"
#include "base/log.h"
#include "commands/url_scheme.h"
#include "framework/view_controller_manager.h"

namespace Orvek {

using Platform::GameObject;
using Utility::ContextRef;
using Utility::JsonOperation;
using Utility::JsonValue;
using Utility::UrlScheme;
namespace Log = Utility::Log;

namespace {

// The result has at least one part, so callers may read parts[0] untested. Empty parts are kept:
// "pop..x" gives "pop", "" and "x".
std::vector<std::string> SplitDots(const std::string& s) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t dot = s.find('.', from);
    parts.push_back(s.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
    if (dot == std::string::npos) return parts;
    from = dot + 1;
  }
}

// The scene object behind a context: the object itself, or the object a component
// (a screen passed as itself) sits on.
GameObject* ContextObject(const ContextRef& context) {
  if (GameObject* o = context.As<GameObject>()) return o;
  if (Platform::Component* c = context.As<Platform::Component>()) return c->Object();
  return nullptr;
}

ViewControllerManager* FindManager(const std::string& part, const ContextRef& context) {
  if (part == "*") {
    GameObject* o = ContextObject(context);
    return o ? o->GetComponentInParent<ViewControllerManager>(true) : nullptr;
  }
  return ViewControllerManager::GetViewControllerManagerWithName(part);
}

// A screen of vcm by object name, "-" for the top, or a stack index.
ViewController* FindView(ViewControllerManager* vcm, const std::string& part) {
  // The name is tried first, so a screen whose object is called "0" wins over stack position 0.
  if (ViewController* byName = vcm->FindViewController(part, false)) return byName;
  const int index = part == "-" ? vcm->GetStackCount() - 1 : JsonOperation::objectToInt(JsonValue(part), -1);
  return vcm->GetStackViewController(index);
}

}  // namespace

void MenuUrlScheme::OnInitialize() { AddUrlScheme(); }

void MenuUrlScheme::AddUrlScheme() {
  if (!UrlScheme::IsExistScheme("menu")) UrlScheme::AddScheme("menu", &MenuUrlScheme::MenuHandler);
}

void MenuUrlScheme::SetFallbackPathToPrefab(PathResolver func) {
  // Null and repeated resolvers are dropped; the rest are asked in the order they were registered.
  if (func && std::find(fallbackPathToPrefab.begin(), fallbackPathToPrefab.end(), func) == fallbackPathToPrefab.end())
    fallbackPathToPrefab.push_back(func);
}

ViewTemplate MenuUrlScheme::PathToPrefab(const std::string& path) {
  // A bare name such as "Result" becomes "Prefabs/Menu/Result", while a path with a slash is used
  // as given. The resolvers receive this full path, not the short name.
  const std::string full = path.find('/') == std::string::npos ? "Prefabs/Menu/" + path : path;
  if (ViewTemplate found = ViewControllerManager::LoadViewControllerPrefab(full, false)) return found;
  for (PathResolver resolve : fallbackPathToPrefab)
    if (ViewTemplate found = resolve(full)) return found;
  return nullptr;
}

bool MenuUrlScheme::SplitMenuScheme(const std::string& host, ContextRef context, std::string& command,
                                    std::string& path, ViewController*& vc, ViewControllerManager*& vcm) {
  command.clear();
  vc = nullptr;
  vcm = nullptr;
  std::string target = host;
  // The path is cut off before the dots are split, so it may contain dots itself:
  // "push.Main/Title/v1.2" gives the target "push.Main" and the path "Title/v1.2".
  if (const auto slash = host.find('/'); slash != std::string::npos) {
    path = host.substr(slash + 1);
    target = host.substr(0, slash);
  } else {
    path.clear();
  }
  const std::vector<std::string> parts = SplitDots(target);
  if (parts[0].empty()) return false;
  command = parts[0];
  // With no manager named, the target is the screen around the caller and that screen's manager.
  if (parts.size() < 2 || parts[1].empty()) {
    if (GameObject* o = ContextObject(context)) {
      vc = o->GetComponentInParent<ViewController>(true);
      vcm = vc ? vc->manager.Get() : nullptr;
    }
  } else {
    vcm = FindManager(parts[1], context);
    // A manager without a view part leaves vc null, so "pop.Main" acts on the manager and not on
    // the calling screen.
    if (vcm && parts.size() > 2 && !parts[2].empty()) vc = FindView(vcm, parts[2]);
  }
  // A missing manager alone is no failure here, which is why the handler tests vc and vcm before
  // each use.
  return parts.size() < 3 || vc != nullptr;
}

ViewController* MenuUrlScheme::SplitViewController(const std::string& host, ContextRef context, bool approveManager) {
  const std::vector<std::string> parts = SplitDots(host);
  ViewControllerManager* vcm = FindManager(parts[0], context);
  // A manager is itself a view controller, so it can be returned in place of a screen.
  if (!vcm || parts.size() < 2) return approveManager ? vcm : nullptr;
  return FindView(vcm, parts[1]);
}

void MenuUrlScheme::ResponseNotificator(const JsonValue& value) {
  if (value.IsString()) {
    Log::Info("ResponseNotificator:{0}", value.AsString());
    // The context is empty, so a menu URL arriving this way has to name its manager: "*" and an
    // omitted manager both need a caller to start from.
    UrlScheme::Open(value.AsString(), JsonValue(), ContextRef());
  } else if (value.IsArray()) {
    const Utility::JsonArray list = value.AsArray();
    for (std::size_t i = 0; i < list.Count(); ++i) {
      // An entry that is no string is skipped without ending the list, and the logged index stays
      // its position in the array.
      if (!list[i].IsString()) continue;
      const std::string url = list[i].AsString();
      Log::Info("ResponseNotificator[{0}]:{1}", static_cast<int>(i), url);
      UrlScheme::Open(url, JsonValue(), ContextRef());
    }
  }
}

void MenuUrlScheme::MenuHandler(const std::string& url, const JsonValue& option, ContextRef context) {
  std::string scheme, host, query;
  if (!UrlScheme::SplitUrl(url, scheme, host, query)) return;
  std::string command, path;
  ViewController* vc = nullptr;
  ViewControllerManager* vcm = nullptr;
  if (!SplitMenuScheme(host, context, command, path, vc, vcm)) return;

  ViewArgs args = UrlScheme::GetArgs(url);
  if (option.IsObject()) {
    const JsonValue joined = JsonOperation::joinDictionary(args ? JsonValue(*args) : JsonValue(), option);
    // If the join yields no object, the arguments from the URL stay in force.
    if (joined.IsObject()) args = joined.AsObject();
  }
  ViewController* target = vc ? vc : vcm;

  if (command == "push") {
    if (vcm) vcm->PushChildViewController(PathToPrefab(path), args);
  } else if (command == "pop" || command == "close") {
    // A known screen closes itself, wherever it is in the stack; otherwise the choice is left to
    // the manager.
    if (vc)
      vc->PopViewController();
    else if (vcm)
      vcm->PopChildViewController();
  } else if (command == "swap") {
    if (vc) {
      if (ViewControllerManager* m = vc->manager.Get()) m->SwapChildViewController(vc, PathToPrefab(path), args);
    } else if (vcm) {
      vcm->SwapTopChildViewController(PathToPrefab(path), args);
    }
  } else if (command == "clear") {
    if (vcm) vcm->SwapBottomChildViewController(PathToPrefab(path), args);
  } else if (command == "move") {
    std::string name;
    // An explicit "name" argument wins; without one the last path segment is used, so "Menu/Title"
    // looks for "Title". A screen found by that name is swapped in place, otherwise a new one is
    // pushed.
    if (const JsonValue* n = args ? args->Find("name") : nullptr)
      name = JsonOperation::objectToString(*n, "");
    else
      name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    ViewControllerManager* m = vcm ? vcm : (vc ? vc->manager.Get() : nullptr);
    if (!m) return;
    if (ViewController* found = m->FindViewController(name, false))
      m->SwapChildViewController(found, PathToPrefab(path), args);
    else
      m->PushChildViewController(PathToPrefab(path), args);
  } else if (!target) {
    // Tested after the stack commands, which check their own targets; everything below
    // dereferences target.
    return;
  } else if (command == "result") {
    target->SendResult(args ? JsonValue(*args) : JsonValue());
  } else if (command == "back") {
    target->OnBack();
  } else {
    target->OnMessage(command, args);
  }
}

}  // namespace Orvek
