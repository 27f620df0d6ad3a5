// The desktop host offscreen on a small widget gallery: what is drawn lands where the
// layout put it, and a script's taps reach the widgets like a person's.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backends/sdl/sdl_host.h"
#include "engine/fields.h"
#include "engine/templates.h"
#include "platform/resource_store.h"
#include "png_image.h"
#include "script.h"
#include "support/temp_dir.h"

using namespace Orvek::Platform;

namespace {

class TapCounter : public Component {
 public:
  int taps = 0;
  void Count() { ++taps; }
  void VisitFields(FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("taps", taps);
  }
};
ComponentRegistrar<TapCounter> gTapCounter("TapCounter", [](ComponentTypeBuilder<TapCounter>& t) {
  t.Method("Count", &TapCounter::Count);
});

class Gallery : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceStore::SetResourceRoot(APP_TEST_DATA);
    Sdl::HostOptions o;
    o.offscreen = true;
    host_ = std::make_unique<Sdl::Host>(o);
    auto scene = Templates::Load("Scenes/Gallery");
    ASSERT_TRUE(scene);
    scene->Instantiate();
  }
  void TearDown() override {
    host_.reset();
    ResourceStore::SetResourceRoot({});
  }
  std::string File(const char* name) const { return (dir_.path() / name).string(); }
  std::unique_ptr<Sdl::Host> host_;
  // Tests of this build and of other builds on the machine run at once: a fresh folder each.
  storage_test::TempDir dir_;
};

}  // namespace

TEST_F(Gallery, DrawsColoursAlphaTextAndClipping) {
  host_->Frame(1.0f / 60);
  host_->SaveScreenshot(File("gallery.png"));
  AppTest::PngImage png(File("gallery.png"));
  ASSERT_TRUE(png.Loaded());
  ASSERT_EQ(png.Width(), 540);
  EXPECT_EQ(png.At(70, 70), (std::array<int, 3>{255, 0, 0}));  // the red box
  EXPECT_EQ(png.At(5, 5), (std::array<int, 3>{26, 26, 26}));   // background around it
  auto faded = png.At(190, 70);                                // white at half alpha over the background
  EXPECT_NEAR(faded[0], 140, 3);
  EXPECT_EQ(png.At(100, 270), (std::array<int, 3>{0, 255, 0}));  // scroll content inside the viewport
  EXPECT_NE(png.At(260, 270), (std::array<int, 3>{0, 255, 0}));  // and clipped beyond it
  int yellow = 0;
  for (int y = 140; y < 200; ++y)
    for (int x = 20; x < 520; ++x) {
      auto p = png.At(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] < 80) ++yellow;
    }
  EXPECT_GT(yellow, 300);  // the label's glyphs
}

TEST_F(Gallery, ScriptTapsReachButtonsAndShowInTheDump) {
  auto script = LogicGridGame::ParseScript(
      "frames 2\n"
      "tap Canvas/Button\n"
      "tapat 120 400\n"
      "tapat 70 70\n"  // the red box takes no taps
      "dump " +
      File("scene.yaml") + "\n" + "screenshot " + File("shot.png") + "\n");
  LogicGridGame::RunScript(*host_, script);
  std::ifstream in(File("scene.yaml"));
  std::stringstream yaml;
  yaml << in.rdbuf();
  EXPECT_NE(yaml.str().find("taps: 2"), std::string::npos) << yaml.str().substr(0, 2000);
  EXPECT_TRUE(std::filesystem::exists(File("shot.png")));

  auto bad = LogicGridGame::ParseScript("tap Canvas/Nothing\n");
  try {
    LogicGridGame::RunScript(*host_, bad);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "script line 1: nothing took a tap on 'Canvas/Nothing'");
  }
}
