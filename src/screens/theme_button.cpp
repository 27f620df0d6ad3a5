/*
 * Holds a list of shared colours with one value per theme and applies the chosen column of it.
 * Creation fills the list if needed, so that enabling can check the stored index against it.
 * Applying runs in two steps, first into the shared assets and then from the assets into the
 * scene's bindings; the order matters because the bindings copy what the assets hold at that
 * moment. A tap advances the index, stores it and applies it the same way.
 */
#include "screens/theme_button.h"

#include "base/json/json_reader.h"
#include "base/log.h"
#include "commands/url_scheme.h"
#include "platform/resource_store.h"
#include "platform/settings.h"
#include "screens/binding_color.h"

namespace LogicPuzzle {

namespace Settings = Orvek::Platform::Settings;
using Orvek::Utility::JsonValue;
using Orvek::Utility::Log::Warning;

namespace {
constexpr const char* kThemeOption = "ThemeOption";
}

void ThemeEntry::VisitFields(Orvek::Platform::FieldVisitor& v) {
  v.Field("bindColor", bindColor);
  v.Field("color", color);
}

void ThemeButton::OnCreate() {
  // Entries set in the scene win; the palette is read only when there are none.
  if (themeList.empty() && !palette.empty()) themeList = LoadPalette(palette);
}

void ThemeButton::OnEnabled() {
  theme = Settings::GetInt(kThemeOption, 0);
  // A stored index from a version with more themes falls back to the first one.
  const std::size_t count = ThemeCount();
  // A stored 5 with three themes becomes 0 here, but the setting keeps its 5 until the next tap.
  // With no themes the stored number is left as it is.
  if (count > 0 && (theme < 0 || std::size_t(theme) >= count)) theme = 0;
  ChangeTheme();
}

void ThemeButton::ChangeTheme() {
  // Lists set in the scene may differ in length, and ThemeCount looks only at the first. An entry
  // too short for this theme, or without an asset, is passed over and its shared colour stays as
  // it was.
  for (const ThemeEntry& e : themeList)
    if (e.bindColor && theme >= 0 && std::size_t(theme) < e.color.size()) e.bindColor->color = e.color[theme];

  Orvek::Platform::Scene* scene = Object()->GetScene();
  if (!scene) return;
  // Colour bindings disable themselves after their first copy, so enabled or not,
  // every one on an active object copies again.
  for (Orvek::Platform::Component* c : scene->AllComponents(false))
    if (auto* binding = dynamic_cast<Orvek::BindingColor*>(c)) binding->OnBinding();
}

void ThemeButton::OnTheme() {
  const std::size_t count = ThemeCount();
  if (count == 0) return;
  Orvek::Utility::UrlScheme::Open("audio:click", {}, Object());
  // Wraps around: with three themes, 2 leads to 0. A negative index counts as 0, so the next is 1.
  theme = std::int32_t((std::size_t(theme < 0 ? 0 : theme) + 1) % count);
  Settings::SetInt(kThemeOption, theme);
  ChangeTheme();
}

std::vector<ThemeEntry> ThemeButton::LoadPalette(std::string_view path) {
  std::vector<ThemeEntry> entries;
  const std::string where(path);
  auto text = Orvek::Platform::ResourceStore::LoadText(path, {".json"});
  if (!text) {
    Warning("No palette at {0}", where);
    return entries;
  }
  JsonValue tree;
  try {
    tree = Orvek::Platform::ReadJson(*text);
  } catch (const std::exception& e) {
    Warning("Palette {0}: {1}", where, std::string(e.what()));
    return entries;
  }
  const JsonValue* themes = tree.IsObject() ? tree.AsObject().Find("themes") : nullptr;
  const JsonValue* colors = tree.IsObject() ? tree.AsObject().Find("colors") : nullptr;
  // An empty theme list is refused too, so count is at least 1 below and no returned entry has an
  // empty colour list.
  if (!themes || !themes->IsArray() || themes->AsArray().Empty() || !colors || !colors->IsObject()) {
    Warning("Palette {0} needs a list \"themes\" and an object \"colors\"", where);
    return entries;
  }
  const std::size_t count = themes->AsArray().Count();
  const std::size_t slash = where.rfind('/');
  // The folder keeps its trailing slash so the role name can be appended directly. A path without
  // a slash gives no prefix.
  const std::string folder = slash == std::string::npos ? "" : where.substr(0, slash + 1);

  const auto& roles = colors->AsObject();
  for (std::size_t i = 0; i < roles.Count(); ++i) {
    const auto& [role, list] = roles.EntryAt(i);
    ThemeEntry entry;
    entry.bindColor.asset = Orvek::BindingColorAsset::Load(folder + role);
    // Equal length is required here because ThemeCount takes the first entry to speak for them
    // all. One bad colour ends the inner loop and drops the whole role, including the colours
    // already read; the other roles still load.
    bool ok = entry.bindColor && list.IsArray() && list.AsArray().Count() == count;
    for (std::size_t k = 0; ok && k < count; ++k) {
      auto c = Orvek::ParseColor(list.AsArray()[k]);
      if (c)
        entry.color.push_back(*c);
      else
        ok = false;
    }
    if (!ok) {
      Warning("Palette {0}: role {1} needs a colour asset and {2} colours", where, role, static_cast<long long>(count));
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

void ThemeButton::VisitFields(Orvek::Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("themeList", themeList);
  v.Field("theme", theme);
  v.Field("palette", palette);
}

// A static object, so the type and its two named methods are registered during static
// initialisation, without a call from this class.
static const Orvek::Platform::ComponentRegistrar<ThemeButton> kThemeButtonType(
    "ThemeButton", [](Orvek::Platform::ComponentTypeBuilder<ThemeButton>& t) {
      t.Method("OnTheme", &ThemeButton::OnTheme);
      t.Method("ChangeTheme", &ThemeButton::ChangeTheme);
    });

}  // namespace LogicPuzzle
