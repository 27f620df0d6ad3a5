/*
 * Drives the resident audio player with "audio:" commands, direct calls and a template. A command
 * goes through UrlScheme to the current player, which finds the clip by name, applies its rate
 * limit and plays it into the fixture's SoundLog, where the tests read the paths in order. The
 * current player is a static instance, so tests on replacing and destroying players watch it
 * closely. Time moves only as the engine is stepped, which makes the limits exact to check.
 */
#include "commands/url_scheme.h"
#include "screens/resident_audio_source.h"
#include "widgets_fixture.h"

namespace WidgetsTest {
namespace {

using LogicPuzzle::ClipEntry;
using LogicPuzzle::ResidentAudioSource;
using Orvek::Utility::UrlScheme;

class SoundPlayerTest : public WidgetsFixture {
 protected:
  // Entries are filled in after the component is added but before any frame has run, so the caller
  // has to step the engine before sending commands.
  ResidentAudioSource* MakePlayer(const char* name, std::vector<ClipEntry> clips) {
    auto* player = GameObject::Create(name)->AddComponent<ResidentAudioSource>();
    player->clipEntries = std::move(clips);
    return player;
  }
  // Polyphony is the least time in seconds between two starts of the clip, with 0 for no limit.
  // Length matters only for the first start after start-up.
  static ClipEntry Entry(std::string name, std::string path, float polyphony, float length = 0) {
    ClipEntry e;
    e.name = std::move(name);
    e.value.asset = Clip(std::move(path), length);
    e.polyphonyTime = polyphony;
    return e;
  }
  // Frames of 1/16 s (exact in binary, so the real-time clock adds up exactly).
  void Wait(int sixteenths) { engine->Steps(sixteenths, 0.0625f); }
};

TEST_F(SoundPlayerTest, AudioCommandsPlayClipsByNameThroughTheDispatcher) {
  MakePlayer("Sound", {Entry("click", "Sounds/click", 0), Entry("clear", "Sounds/clear", 0),
                       Entry("click", "Sounds/click-later", 0)});
  engine->Step();
  EXPECT_TRUE(UrlScheme::IsExistScheme("audio"));
  EXPECT_TRUE(UrlScheme::Open("audio:click"));
  // The query has no effect on the play: the clip is found by the name before the question mark
  // and starts once.
  EXPECT_TRUE(UrlScheme::Open("audio:clear?volume=3"));
  // Open answers whether the scheme was handled, not whether the clip exists. An unknown name
  // still returns true and shows up only as an error in the log.
  EXPECT_TRUE(UrlScheme::Open("audio:fanfare"));
  ResidentAudioSource::Play("clear");
  // A later entry of the same name replaces the earlier one.
  EXPECT_EQ(sound->Paths(), (std::vector<std::string>{"Sounds/click-later", "Sounds/clear", "Sounds/clear"}));
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Unknown Audio : fanfare"});
  EXPECT_TRUE(engine->OpenedUrls().empty());
}

TEST_F(SoundPlayerTest, ARateLimitedClipStartsAtMostOncePerItsTime) {
  MakePlayer("Sound", {Entry("click", "Sounds/click", 0.1f), Entry("step", "Sounds/step", 0)});
  // One full second passes first, so the start-up rule cannot hold back the first click. It starts
  // at 1.0 s, the repeat in the same frame is dropped, 1.0625 s is still within the 0.1 s limit,
  // and 1.125 s is past it.
  Wait(16);
  UrlScheme::Open("audio:click");
  UrlScheme::Open("audio:click");
  UrlScheme::Open("audio:step");
  UrlScheme::Open("audio:step");
  EXPECT_EQ(sound->Paths(), (std::vector<std::string>{"Sounds/click", "Sounds/step", "Sounds/step"}));
  Wait(1);  // 0.0625 s later: still too soon, dropped rather than queued
  UrlScheme::Open("audio:click");
  EXPECT_EQ(sound->plays.size(), 3u);
  Wait(1);  // 0.125 s after the first start
  UrlScheme::Open("audio:click");
  EXPECT_EQ(sound->plays.size(), 4u);
  Wait(4);
  EXPECT_EQ(sound->plays.size(), 4u) << "nothing was queued";
}

TEST_F(SoundPlayerTest, AFirstRequestRightAfterStartUpIsLimitedByTheClipsLength) {
  // The last start counts as minus the clip's length: a clip longer than its limit
  // plays at once, a short one only after the limit less its length.
  MakePlayer("Sound", {Entry("long", "Sounds/long", 0.25f, 0.5f), Entry("short", "Sounds/short", 0.25f, 0.0625f)});
  // At 0.0625 s the long clip counts as started at -0.5 s, so 0.5625 s have passed and it plays.
  // The short one counts from -0.0625 s, and 0.125 s is less than its 0.25 s limit.
  Wait(1);
  UrlScheme::Open("audio:long");
  UrlScheme::Open("audio:short");
  EXPECT_EQ(sound->Paths(), std::vector<std::string>{"Sounds/long"});
  Wait(2);  // 0.1875 s: the short clip is free now
  // 0.1875 s plus the length of 0.0625 s is exactly 0.25 s, so reaching the limit is enough. Frame
  // times that are inexact in binary could tip this check either way.
  UrlScheme::Open("audio:short");
  EXPECT_EQ(sound->Paths(), (std::vector<std::string>{"Sounds/long", "Sounds/short"}));
}

TEST_F(SoundPlayerTest, ASecondPlayerTakesOverAndTheFirstLeavesItAlone) {
  ResidentAudioSource* first = MakePlayer("First", {Entry("click", "Sounds/first", 0)});
  engine->Step();
  EXPECT_EQ(ResidentAudioSource::Instance(), first);
  ResidentAudioSource* second = MakePlayer("Second", {Entry("click", "Sounds/second", 0)});
  engine->Step();
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"no singleton residentAudioSource..."});
  // The newer player wins even though an error is logged.
  EXPECT_EQ(ResidentAudioSource::Instance(), second);

  // The first player goes while the second is current. Its clean-up may clear the instance only if
  // it is still its own, or the command below would play nothing.
  GameObject::Destroy(first->Object());
  engine->Step();
  UrlScheme::Open("audio:click");
  EXPECT_EQ(sound->Paths(), std::vector<std::string>{"Sounds/second"});

  // Once the player is gone the scheme stays and its commands do nothing.
  GameObject::Destroy(second->Object());
  engine->Step();
  EXPECT_EQ(ResidentAudioSource::Instance(), nullptr);
  EXPECT_TRUE(UrlScheme::Open("audio:click"));
  EXPECT_EQ(sound->plays.size(), 1u);
  EXPECT_TRUE(engine->OpenedUrls().empty());
}

TEST_F(SoundPlayerTest, TemplatesNameThePlayerItsClipsAndItsPlayHandler) {
  auto t = Templates::FromText(R"({"name": "Sound", "components": [
      {"type": "ResidentAudioSource", "clipEntries": [
        {"name": "click", "value": "Sounds/click", "polyphonyTime": 0.05},
        {"name": "clear", "value": "Sounds/clear"}]}],
    "children": [{"name": "Ping", "components": [{"type": "RectTransform"}, {"type": "Button",
      "onClick": [{"target": ".#ResidentAudioSource", "method": "Play", "arg": "clear"}]}]}]})",
                               "sound.json");
  GameObject* o = t->Instantiate();
  auto* player = o->GetComponent<ResidentAudioSource>();
  ASSERT_EQ(player->clipEntries.size(), 2u);
  EXPECT_FLOAT_EQ(player->clipEntries[0].polyphonyTime, 0.05f);
  EXPECT_EQ(player->clipEntries[1].value->path, "Sounds/clear");
  engine->Step();
  // The menu is instantiated without a canvas, so the button is clicked directly and not tapped by
  // position. The text argument "clear" reaches Play as the clip name.
  o->Find("Ping")->GetComponent<Button>()->Click();
  EXPECT_EQ(sound->Paths(), std::vector<std::string>{"Sounds/clear"});
}

}  // namespace
}  // namespace WidgetsTest
