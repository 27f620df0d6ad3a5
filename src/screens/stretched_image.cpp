#include "screens/stretched_image.h"

#include "engine/ui_element.h"

namespace LogicPuzzle {

namespace Platform = Orvek::Platform;

Platform::GameObject* AddStretchedChild(Platform::GameObject* parent, const char* name, float grow) {
  Platform::GameObject* obj = Platform::GameObject::Create(name, parent);
  auto* rt = obj->AddComponent<Platform::RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({2 * grow, 2 * grow});
  return obj;
}

Platform::Image* AddStretchedImage(Platform::GameObject* parent, const char* name, float grow) {
  auto* image = AddStretchedChild(parent, name, grow)->AddComponent<Platform::Image>();
  image->SetTapTarget(false);
  return image;
}

}  // namespace LogicPuzzle
