#pragma once
// The colour theme control. Each entry of themeList drives one shared colour
// (BindingColorAsset) with one colour per theme; choosing a theme writes every entry's
// colour for it into its asset and makes every colour binding on an active object copy
// its asset again. The choice is the stored setting "ThemeOption", read each time the
// control is enabled and written on every change.
//
// The list is scene data; a control may instead name a palette resource (`palette`),
// which fills an empty list when the control is created. Palette form:
//   { "themes": ["Light", "Dark", ...],
//     "colors": { "Background": ["#F4F1EA", "#1C1F26", ...], ... } }
// Each role's asset is the colour asset of that name in the palette's folder
// ("Data/Themes/Palette" -> "Data/Themes/Background").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "engine/scene.h"
#include "screens/binding_color_asset.h"

namespace LogicPuzzle {

struct ThemeEntry {
  Orvek::Platform::AssetRef<Orvek::BindingColorAsset> bindColor;
  // One colour per theme.
  std::vector<Orvek::Utility::Rgba> color;

  void VisitFields(Orvek::Platform::FieldVisitor& v);
};

class ThemeButton : public Orvek::Platform::Component {
 public:
  // Next theme (bound to the control); ignored while there are no themes.
  void OnTheme();
  // Applies `theme` to every shared colour and refreshes every colour binding.
  void ChangeTheme();

  // The number of themes: the length of the first entry's colour list.
  std::size_t ThemeCount() const noexcept { return themeList.empty() ? 0 : themeList.front().color.size(); }

  // The entries a palette resource describes; empty (with a warning) when it is missing
  // or malformed. Roles whose asset is missing, or whose list has not one colour per
  // theme, are left out with a warning.
  static std::vector<ThemeEntry> LoadPalette(std::string_view path);

  void VisitFields(Orvek::Platform::FieldVisitor& v) override;

  std::vector<ThemeEntry> themeList;
  std::int32_t theme = 0;
  std::string palette;

 protected:
  void OnCreate() override;
  void OnEnabled() override;
};

}  // namespace LogicPuzzle
