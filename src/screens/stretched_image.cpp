/*
 * Builds overlays in layers: a plain stretched child, then an image on it that ignores taps, then
 * a line wash that starts from that image and widens it to the left.
 */
#include "screens/stretched_image.h"

#include <algorithm>

#include "engine/ui_element.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;

Platform::GameObject* AddStretchedChild(Platform::GameObject* parent, const char* name, float grow) {
  Platform::GameObject* obj = Platform::GameObject::Create(name, parent);
  auto* rt = obj->AddComponent<Platform::RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  // The size delta adds to the anchored size as a whole, so a grow of 4 needs 8 to give 4 on
  // either side.
  rt->SetSizeDelta({2 * grow, 2 * grow});
  return obj;
}

Platform::Image* AddStretchedImage(Platform::GameObject* parent, const char* name, float grow) {
  auto* image = AddStretchedChild(parent, name, grow)->AddComponent<Platform::Image>();
  image->SetTapTarget(false);
  return image;
}

Platform::Image* AddLineWash(Platform::GameObject* line, const char* name) {
  Platform::Image* wash = AddStretchedImage(line, name);
  wash->SetBehindParent(true);
  // How far the number's box starts left of the line, when it hangs from the left edge.
  float reach = 0;
  const Platform::GameObject* no = line->Find("No");
  if (const auto* rt = no ? no->GetComponent<Platform::RectTransform>() : nullptr) {
    // With pivot x 1, width 40 and anchored x -10, the reach is 40 + 10 = 50.
    if (rt->AnchorMin().x == 0 && rt->AnchorMax().x == 0)
      reach = std::max(0.0f, rt->Pivot().x * rt->SizeDelta().x - rt->AnchoredPosition().x);
  }
  auto* rt = wash->Object()->GetComponent<Platform::RectTransform>();
  rt->SetSizeDelta({reach, 0});
  // About a centred pivot, a reach of 50 adds 25 to both sides; moving by -25 puts it all on the
  // left.
  rt->SetAnchoredPosition({-reach / 2, 0});
  return wash;
}

}  // namespace LogicPuzzle
