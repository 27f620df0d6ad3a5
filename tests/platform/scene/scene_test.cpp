/*
 * Checks that a child created under a parent is found by its slash-separated path.
 */
#include <gtest/gtest.h>

#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/services.h"

using namespace Orvek::Platform;

TEST(Scene, Smoke) {
  Scene scene;
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B", a);
  EXPECT_EQ(scene.Find("A/B"), b);
}
