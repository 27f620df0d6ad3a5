#include "backends/web/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/log.h"
#include "engine/accessibility.h"
#include "engine/gesture_input.h"
#include "engine/services.h"
#include "engine/templates.h"
#include "engine/text_layout.h"
#include "engine/ui.h"
#include "engine/ui_scroll_view.h"
#include "platform/system_info.h"
#include "platform/tasks.h"

// Implemented in web_library.js.
extern "C" {
float web_measure(const char* text, int length, int bold, float fontSize);
float web_line_height(float fontSize);
void web_breaks(const char* text, int length, const char* language, char* out);
void web_draw(const float* commands, int count, const char* strings, const int* offsets, int newStrings, int reset,
              float regionX, float regionY, float regionWidth, float regionHeight);
void web_play(const char* path, float volume);
void web_set_volume(float volume);
void web_open_url(const char* url);
void web_share(const char* query);
void web_copy_text(const char* text);
void web_set_hand(int hand);
void web_sync_files(const char* folder);
void web_restore_files(const char* folder);
int web_language(char* out, int capacity);
void web_frame_stats(double stepMs, double listMs, double replayMs);
void web_accessibility(const char* json);
int web_reduces_motion();
void web_set_page_color(int r, int g, int b);
}

namespace Orvek::Platform::Web {

namespace {

Host* g_host = nullptr;

// The text of the page's last paste event: the browser gives a page no other way to
// read the clipboard without asking.
std::string& Pasted() {
  static std::string text;
  return text;
}
const char* const kFilesFolder = "/data";

class BrowserTextMetrics final : public ITextMetrics {
 public:
  float RunWidth(std::string_view text, bool bold, float fontSize) override {
    if (text.empty()) return 0;
    // The view need not end in a zero byte, so the length in bytes goes along with the pointer.
    return web_measure(text.data(), static_cast<int>(text.size()), bold ? 1 : 0, fontSize);
  }
  float LineHeight(float fontSize) override { return web_line_height(fontSize); }
};

class BrowserSound final : public ISoundOutput {
 public:
  void PlayOneShot(const SoundClip& clip, float volume) override { web_play(clip.path.c_str(), volume); }
  void SetMasterVolume(float volume) override { web_set_volume(volume); }
};

// "share:?query" is the game asking to share a link to this page with that query (a
// puzzle's code): the page shares it (Web Share) or copies it.
class BrowserUrlOpener final : public IUrlOpener {
 public:
  void Open(const std::string& url) override {
    constexpr std::string_view kShare = "share:";
    if (std::string_view(url).starts_with(kShare))
      web_share(url.c_str() + kShare.size());
    else
      web_open_url(url.c_str());
  }
};

// KeyboardEvent.key names of the keys with a code of their own; a letter is its
// lower-case self, a digit itself.
struct NamedKey {
  std::string_view name;
  int key;
};
constexpr NamedKey kNamedKeys[] = {
    {"Escape", KeyCode::Escape},  {"Esc", KeyCode::Escape},       {" ", KeyCode::Space},
    {"Enter", KeyCode::Return},   {"Tab", KeyCode::Tab},          {"Backspace", KeyCode::Backspace},
    {"Delete", KeyCode::Delete},  {"ArrowUp", KeyCode::Up},       {"ArrowDown", KeyCode::Down},
    {"ArrowLeft", KeyCode::Left}, {"ArrowRight", KeyCode::Right}, {"F1", KeyCode::F1},
    {"?", KeyCode::Question},     {"Home", KeyCode::Home},        {"End", KeyCode::End},
    {"PageUp", KeyCode::PageUp},  {"PageDown", KeyCode::PageDown},
    // The zoom keys with Ctrl: "+" is Shift+= on most layouts, and the keypad's too.
    {"=", '='},                   {"+", '+'},                     {"-", '-'},
};

// The engine's code for a key from the page; 0 for a key without one.
int EngineKey(std::string_view name, int modifiers) {
  int key = 0;
  if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
    key = name[0] | 0x20;  // Shift (or Caps Lock) makes the name upper-case
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') key = name[0];
  for (const auto& k : kNamedKeys)
    if (k.name == name) key = k.key;
  int held = 0;
  if (modifiers & (Host::kCtrl | Host::kMeta)) held |= KeyCode::Ctrl;
  if (modifiers & Host::kShift) held |= KeyCode::Shift;
  if (modifiers & Host::kAlt) held |= KeyCode::Alt;
  return Keys::Code(key, held);
}

std::vector<LineBreak> BrowserBreaks(std::string_view text, const char* language) {
  // The page writes one value per byte, numbered as LineBreak is.
  static_assert(sizeof(LineBreak) == 1 && static_cast<int>(LineBreak::Must) == 0 &&
                static_cast<int>(LineBreak::Allow) == 1 && static_cast<int>(LineBreak::No) == 2 &&
                static_cast<int>(LineBreak::InsideChar) == 3);
  // One entry per byte of text, preset to No, so a byte the page leaves alone allows no break. The
  // page writes straight into this array, which is why the size and numbering are asserted above.
  std::vector<LineBreak> out(text.size(), LineBreak::No);
  web_breaks(text.data(), static_cast<int>(text.size()), language, reinterpret_cast<char*>(out.data()));
  return out;
}

// A box in device pixels (x0, y0 its top-left corner); empty when x1 <= x0 or y1 <= y0.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

Box Unite(const Box& a, const Box& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

Box Intersect(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Overlap(const Box& a, const Box& b) { return !Intersect(a, b).Empty(); }

// b turned by quarter turns about (cx, cy), taken generously: any turn gives the box
// symmetric about the centre that holds every turn of it.
Box Turned(const Box& b, int turns, float cx, float cy) {
  if ((turns & 3) == 0) return b;
  const float h = std::max(std::max(std::abs(b.x0 - cx), std::abs(b.x1 - cx)),
                           std::max(std::abs(b.y0 - cy), std::abs(b.y1 - cy)));
  return {cx - h, cy - h, cx + h, cy + h};
}

// Where an item may paint, with room for what spills over its boxes (antialiased edges,
// glyphs above or beside their line), so a redraw of a region is the full one there.
Box PaintBox(const DrawItem& item) {
  if (item.color.a <= 0.0f) return {};
  const Rect& r = item.rect;
  const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  Box b{r.x - 2, r.y - 2, r.x + r.width + 2, r.y + r.height + 2};
  if (item.kind == DrawItem::Kind::Text) {
    const float pad = item.fontSize * 0.75f + 2;
    const float tall = std::max(item.lineHeight, item.fontSize * 1.5f);
    for (const auto& l : item.lines) {
      Box line{r.x + l.x - pad, r.y + l.y - pad, r.x + l.x + l.width + pad,
               r.y + l.y + (l.height > 0 ? l.height : tall) + pad};
      if (l.height > 0) line = Turned(line, l.quarterTurns, r.x + l.x + l.width / 2, r.y + l.y + l.height / 2);
      b = Unite(b, line);
    }
  }
  b = Turned(b, item.quarterTurns, cx, cy);
  if (item.clipped)
    b = Intersect(b, {std::floor(item.clip.x), std::floor(item.clip.y), std::floor(item.clip.x) + std::ceil(item.clip.width),
                      std::floor(item.clip.y) + std::ceil(item.clip.height)});
  return b.Empty() ? Box{} : b;
}

// The draw list as the page's replay reads it: numbers in one float buffer, texts
// and sprite paths by index into a string table that both sides keep across frames
// (only new strings cross each frame).
class DrawEncoder {
 public:
  // Every item, or only those that paint into region (device pixels) when it is not
  // empty: the page then redraws that region alone.
  void Encode(const std::vector<DrawItem>& items, const std::vector<Box>& boxes, const Box& region) {
    commands_.clear();
    newBytes_.clear();
    newOffsets_.assign(1, 0);
    region_ = region;
    reset_ = ids_.size() > 8192;  // the clock's texts would grow it without end
    if (reset_) ids_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const DrawItem& item = items[i];
      if (item.color.a <= 0.0f) continue;
      if (!region.Empty() && !Overlap(boxes[i], region)) continue;
      const bool text = item.kind == DrawItem::Kind::Text;
      Push(text ? 1 : 0, item.clipped ? 1 : 0, item.clip.x, item.clip.y, item.clip.width, item.clip.height);
      Push(item.rect.x, item.rect.y, item.rect.width, item.rect.height, static_cast<float>(item.quarterTurns & 3));
      Push(item.color.r, item.color.g, item.color.b, item.color.a);
      if (!text) {
        Push(item.sprite.empty() ? -1.0f : Id(item.sprite), item.cornerRadius);
        continue;
      }
      Push(item.fontSize, item.lineHeight, static_cast<float>(item.lines.size()));
      for (const auto& line : item.lines) {
        // height > 0 marks a cell of vertical text, centred in its box and turned on its own.
        Push(line.x, line.y, line.width, line.height, static_cast<float>(line.quarterTurns & 3),
             static_cast<float>(line.runs.size()));
        for (const auto& run : line.runs) Push(Id(run.text), run.bold ? 1 : 0);
      }
    }
  }
  void Send() const {
    web_draw(commands_.data(), static_cast<int>(commands_.size()), newBytes_.data(), newOffsets_.data(),
             static_cast<int>(newOffsets_.size()) - 1, reset_ ? 1 : 0, region_.x0, region_.y0,
             region_.x1 - region_.x0, region_.y1 - region_.y0);
  }

 private:
  template <class... T>
  void Push(T... values) {
    (commands_.push_back(static_cast<float>(values)), ...);
  }
  float Id(const std::string& s) {
    // The index is the table's size before the insert, so new strings are numbered in the order
    // they are appended to newBytes_, and the page can number them by counting.
    auto [it, added] = ids_.try_emplace(s, static_cast<int>(ids_.size()));
    if (added) {
      newBytes_.insert(newBytes_.end(), s.begin(), s.end());
      newOffsets_.push_back(static_cast<int>(newBytes_.size()));
    }
    return static_cast<float>(it->second);
  }

  std::vector<float> commands_;
  std::unordered_map<std::string, int> ids_;
  std::vector<char> newBytes_;
  std::vector<int> newOffsets_;
  Box region_;
  bool reset_ = false;
};

}  // namespace

// A quiet spell lasts a second at most; a longer gap is a page the browser stopped
// drawing (hidden, asleep), which the game clock should not count.
constexpr double kLongestQuietStep = 2.0;
// The longest sleep without a wake asked for, as on the desktop (milliseconds).
constexpr double kLongestSleepMs = 1000.0;
// A wake due sooner than this is the next animation frame, not a timer.
constexpr double kFrameMs = 12.0;
// Moves reach the browser's storage this soon after the input that made them
// (milliseconds): a closed tab or a killed browser loses at most that much.
constexpr double kCheckpointMs = 600.0;
// A quiet page shows the clock's seconds by refreshing its text alone, and steps the
// whole scene (and updates the screen readers' mirror) this often all the same, so
// nothing that changes without asking for a wake waits longer (milliseconds).
constexpr double kQuietStepMs = 10000.0;

struct Host::Impl {
  std::unique_ptr<Scene> scene;
  DrawEncoder encoder;
  std::vector<DrawItem> lastItems;
  std::uint64_t lastPrint = 0;
  // The last drawn items' fingerprints and paint boxes: a frame that changes a few of
  // them (the clock's second) redraws only where they were and are.
  std::vector<std::uint64_t> lastLooks;
  std::vector<Box> lastBoxes;
  // The canvas may not hold the last frame (a resize, a resume): the next is drawn whole.
  bool drawWhole = true;
  // What the page's mirror for screen readers was last given.
  std::uint64_t a11yRevision = 0;
  std::vector<AccessibleNode> a11yLast;
  bool needRedraw = true;
  bool paused = false;
  // Every finger by the page's pointer id (the mouse is 0), so two make a pinch.
  PointerInput pointers;
  double lastTime = -1;  // the last step
  // The last refresh of a quiet spell (else lastTime): the quiet time up to it was
  // live, shown on screen, however long the spell; after it, a gap over a second or
  // two is a page the browser stopped running.
  double awakeAt = -1;
  // The last frame's refreshing wake (Wake::WithinRefreshing), held until the next step.
  Wake::Refresh refresh;
  // Quiet: the last frame drew nothing new and nothing came in since. No animation
  // frame is asked for then: a timer wakes the page at the game's next expected change
  // (the clock's next second, Wake::Within), or input, a resize or posted work does,
  // and the quiet time goes into the next step in full, as on the desktop.
  bool quiet = false;
  bool input = false;  // since the last step: that step's frame cannot start a quiet spell
  bool frameAsked = false;
  long timer = 0;  // the sleeping page's wake-up timer, 0 when none
  int steps = 0;
  bool handShown = false;  // the page shows the hand pointer
  int pageColor = -1;      // the page's theme colour as last set (0xRRGGBB), -1 before
  // When input since the last save is to be saved (emscripten_get_now), or negative.
  double checkpointAt = -1;

  void Step(float dt) {
    pointers.Advance(emscripten_get_now() / 1000.0);
    // Only this step's wakes count (a step asks again for what still holds): a refresh
    // an earlier one asked for may show what this one destroys.
    Wake::TakeNext();
    RunFrame(*scene, dt);
    ++steps;
    if (Pointer::Hand() != handShown) {
      handShown = Pointer::Hand();
      web_set_hand(handShown ? 1 : 0);
    }
  }

  // The next animation frame, unless one is asked for already; ends a sleep.
  void AskFrame() {
    if (timer != 0) {
      emscripten_clear_timeout(timer);
      timer = 0;
    }
    if (frameAsked) return;
    frameAsked = true;
    emscripten_request_animation_frame(&Impl::OnAnimationFrame, this);
  }

  void Sleep(double ms) {
    if (timer != 0) emscripten_clear_timeout(timer);
    timer = emscripten_set_timeout(&Impl::OnTimer, ms, this);
  }

  // Input ends a quiet spell; the time it lasted passes first, so what the input starts
  // begins from its first frame. played: the input may change the game (not a hover or
  // a resize), which is then saved soon.
  void Wakeup(bool played = true) {
    input = true;
    refresh = nullptr;  // the step below may destroy what it shows
    if (played && checkpointAt < 0) checkpointAt = emscripten_get_now() + kCheckpointMs;
    if (paused) return;
    AskFrame();
    if (!quiet) return;
    quiet = false;
    if (lastTime < 0) return;
    const double now = emscripten_get_now();
    Step(QuietSeconds(now));
    lastTime = awakeAt = now;
  }

  // The seconds of the quiet spell that count: all up to its last refresh, and from
  // there at most kLongestQuietStep.
  float QuietSeconds(double now) const {
    const double from = std::max(awakeAt, lastTime);
    return static_cast<float>((from - lastTime) / 1000.0 + std::min((now - from) / 1000.0, kLongestQuietStep));
  }

  // Whatever waits in the main queue (a finished save's answer, a task) runs now.
  static void Flush() {
    MainQueue()->RunPending();
    WaitForTasks();
    MainQueue()->RunPending();
  }

  // The game saves when it pauses: a pause and resume with no time between hands the
  // moves made since the last save to the browser's storage.
  void Checkpoint() {
    checkpointAt = -1;
    scene->Pause(true);
    scene->Pause(false);
    Flush();
    web_sync_files(kFilesFolder);
  }

  // The description for screen readers (web/a11y.js mirrors it in the page), walked
  // only when the screen or the description changed and sent only when it differs
  // (a pulse redraws every frame and changes nothing a reader hears).
  void SendAccessibility(bool drawn) {
    const std::uint64_t revision = Accessibility::Revision();
    if (!drawn && revision == a11yRevision) return;
    a11yRevision = revision;
    const std::vector<std::string> say = Accessibility::TakeAnnouncements();
    std::vector<AccessibleNode> nodes = Accessibility::Describe(*scene);
    if (say.empty() && nodes == a11yLast) return;
    web_accessibility(Accessibility::DescriptionJson(nodes, say).c_str());
    a11yLast = std::move(nodes);
  }

  // Where this frame's items differ from the last drawn ones (matched by place in the
  // list, as the desktop's drawer does); empty for a frame to draw whole: another
  // count, a canvas that may have lost its pixels, or a change over most of the screen.
  // False when nothing differs. Leaves this frame's fingerprints and boxes as the last.
  bool ChangedRegion(const std::vector<DrawItem>& items, Box& region) {
    std::vector<std::uint64_t> looks;
    std::vector<Box> boxes;
    looks.reserve(items.size());
    boxes.reserve(items.size());
    for (const auto& item : items) {
      looks.push_back(DrawItemFingerprint(item));
      boxes.push_back(PaintBox(item));
    }
    region = {};
    bool whole = drawWhole || looks.size() != lastLooks.size();
    for (std::size_t i = 0; !whole && i < looks.size(); ++i)
      if (looks[i] != lastLooks[i]) region = Unite(region, Unite(lastBoxes[i], boxes[i]));
    const Vec2 screen = Ui::ScreenSize();
    region = Intersect({std::floor(region.x0), std::floor(region.y0), std::ceil(region.x1), std::ceil(region.y1)},
                       {0, 0, screen.x, screen.y});
    if (!whole && (region.x1 - region.x0) * (region.y1 - region.y0) > 0.5f * screen.x * screen.y) whole = true;
    const bool any = whole || !region.Empty();
    if (whole) region = {};
    drawWhole = false;
    lastLooks = std::move(looks);
    lastBoxes = std::move(boxes);
    return any;
  }

  void Frame() {
    frameAsked = false;
    refresh = nullptr;
    // The time the frame runs, not the animation frame's (the vsync before it, which
    // can be earlier than the timer that asked for it): a sleep's wake then steps to
    // the change it waited for, not just short of it.
    const double now = emscripten_get_now();
    if (paused) return;  // resuming asks for the next frame
    const double elapsed = lastTime < 0 ? 0.0 : (now - lastTime) / 1000.0;
    const float dt = lastTime < 0 ? 0.0f : quiet ? QuietSeconds(now) : static_cast<float>(std::min(elapsed, 0.25));
    lastTime = awakeAt = now;
    quiet = false;
    const double t0 = emscripten_get_now();
    const bool inputBefore = std::exchange(input, false);
    // The browser's "reduce motion", unless the player chose.
    Accessibility::SetSystemReducesMotion(web_reduces_motion() != 0);
    Step(dt);
    const double t1 = emscripten_get_now();
    auto items = BuildDrawList(*scene);
    const std::uint64_t print = DrawListFingerprint(items);
    Wake::Refresh nextRefresh;
    const float wake = Wake::TakeNext(&nextRefresh);
    const bool changed = Draw(std::move(items), print, t0, t1);
    SendAccessibility(changed);
    if (checkpointAt >= 0 && t0 >= checkpointAt) Checkpoint();
    web_sync_files(kFilesFolder);
    // Something moves (a drawn change, input, a finger down, work waiting): the next
    // frame; else sleep until the soonest of the game's wake, the save and a second.
    if (changed || inputBefore || pointers.Recognizer().PointersDown() > 0 || MainQueue()->PendingCount() > 0) {
      AskFrame();
      return;
    }
    double sleepMs = wake < 0 ? kLongestSleepMs : std::min(kLongestSleepMs, wake * 1000.0);
    if (checkpointAt >= 0) sleepMs = std::min(sleepMs, std::max(0.0, checkpointAt - emscripten_get_now()));
    if (sleepMs < kFrameMs) {
      AskFrame();
      return;
    }
    quiet = true;
    refresh = std::move(nextRefresh);
    Sleep(sleepMs);
  }

  // Draws the frame's items where they differ from the last drawn ones; false when
  // the frame shows nothing new. t0, t1: when its step began and ended.
  bool Draw(std::vector<DrawItem> items, std::uint64_t print, double t0, double t1) {
    if (!needRedraw && print == lastPrint) return false;
    lastPrint = print;
    needRedraw = false;
    Box region;
    if (ChangedRegion(items, region)) {
      encoder.Encode(items, lastBoxes, region);
      const double t2 = emscripten_get_now();
      encoder.Send();
      const double t3 = emscripten_get_now();
      web_frame_stats(t1 - t0, t2 - t1, t3 - t2);
    }
    SendPageColor(items);
    lastItems = std::move(items);
    return true;
  }

  // The page's own colour (its theme-color: a phone browser's bar, an installed app's
  // title) follows the game's background: the backmost opaque plain rectangle that
  // covers the screen, which is the theme's background colour whatever the theme.
  void SendPageColor(const std::vector<DrawItem>& items) {
    const Vec2 screen = Ui::ScreenSize();
    for (const auto& item : items) {
      const Rect& r = item.rect;
      if (item.kind != DrawItem::Kind::Image || !item.sprite.empty() || item.clipped || item.color.a < 1.0f ||
          (item.quarterTurns & 1) != 0 || r.x > 0.5f || r.y > 0.5f || r.x + r.width < screen.x - 0.5f ||
          r.y + r.height < screen.y - 0.5f)
        continue;
      auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      const int rgb = byte(item.color.r) << 16 | byte(item.color.g) << 8 | byte(item.color.b);
      if (rgb != pageColor) web_set_page_color(rgb >> 16, (rgb >> 8) & 255, rgb & 255);
      pageColor = rgb;
      return;
    }
  }

  // A quiet page's wake that only the clock's next second needed: its text is
  // refreshed and that drawn, without stepping the scene (the next step adds the quiet
  // time in full). Anything else due, or a quiet spell long enough, takes a frame.
  bool CanRefresh(double now) const {
    return refresh && quiet && !paused && !input && lastTime >= 0 && checkpointAt < 0 &&
           MainQueue()->PendingCount() == 0 && now - lastTime < kQuietStepMs &&
           now - std::max(awakeAt, lastTime) < kLongestQuietStep * 1000.0;
  }

  void RefreshTick(double now) {
    const float quietSeconds = QuietSeconds(now);
    awakeAt = now;
    const float next = refresh(quietSeconds);
    // The last frame's items with the changed texts laid out again, no layout pass over
    // the scene; where the new text could move more than itself, a frame draws it.
    const bool refreshed = RefreshTexts(lastItems);
    if (!refreshed || Wake::TakeNext() >= 0) {
      needRedraw = true;
      AskFrame();
      return;
    }
    const std::uint64_t print = DrawListFingerprint(lastItems);
    if (print != lastPrint) Draw(std::move(lastItems), print, now, emscripten_get_now());
    double sleepMs = next < 0 ? kLongestSleepMs : std::min(kLongestSleepMs, next * 1000.0);
    sleepMs = std::min(sleepMs, std::max(0.0, lastTime + kQuietStepMs - emscripten_get_now()));
    if (sleepMs < kFrameMs) {
      AskFrame();
      return;
    }
    Sleep(sleepMs);
  }

  static EM_BOOL OnAnimationFrame(double, void* user) {
    try {
      static_cast<Impl*>(user)->Frame();
    } catch (const std::exception& e) {
      Utility::Log::Error("Frame Exception : {0}", std::string(e.what()));
    }
    return EM_FALSE;  // one frame at a time: Frame asks for the next when it needs one
  }

  static void OnTimer(void* user) {
    auto* m = static_cast<Impl*>(user);
    m->timer = 0;
    try {
      if (m->CanRefresh(emscripten_get_now())) {
        m->RefreshTick(emscripten_get_now());
        return;
      }
    } catch (const std::exception& e) {
      Utility::Log::Error("Frame Exception : {0}", std::string(e.what()));
    }
    m->AskFrame();
  }
};

std::string PreferredLanguage() {
  char buf[32] = {};
  return web_language(buf, sizeof buf) > 0 ? std::string(buf) : std::string();
}

void RestoreFiles(const std::string& folder) { web_restore_files(folder.c_str()); }

Host::Host() : impl_(std::make_unique<Impl>()) {
  TextMetrics::Set(std::make_shared<BrowserTextMetrics>());
  SetBreakSource(BrowserBreaks);
  Sound::SetOutput(std::make_shared<BrowserSound>());
  Url::SetOpener(std::make_shared<BrowserUrlOpener>());
  Clipboard::SetSink([](const std::string& text) { web_copy_text(text.c_str()); });
  Clipboard::SetSource([] { return Pasted(); });
  Keys::Clear();
  FrameTime::Reset();
  impl_->scene = std::make_unique<Scene>();
  g_host = this;
  // Work posted to the main queue (a task's answer) wakes a sleeping page.
  MainQueue()->SetWakeHook([m = impl_.get()] {
    if (!m->paused) m->AskFrame();
  });
  LoadHooks::RunPending();
}

Host::~Host() {
  MainQueue()->SetWakeHook({});
  if (impl_->timer != 0) emscripten_clear_timeout(impl_->timer);
  g_host = nullptr;
  impl_->scene.reset();
  Sound::SetOutput(nullptr);
  Url::SetOpener(nullptr);
  Clipboard::SetSink({});
  Clipboard::SetSource({});
  TextMetrics::Set(nullptr);
  SetBreakSource(nullptr);
}

Host* Host::Current() { return g_host; }

Scene& Host::GetScene() { return *impl_->scene; }

void Host::Start() { impl_->AskFrame(); }

void Host::Pointer(int id, int phase, float x, float y) {
  static constexpr PointerPhase kPhases[] = {PointerPhase::Down, PointerPhase::Move, PointerPhase::Up,
                                             PointerPhase::Cancel};
  if (phase < 0 || phase > 3) return;
  auto& m = *impl_;
  m.Wakeup();
  // A cancelled touch (the browser took the gesture) is no tap: the recognizer says so.
  if (m.pointers.Feed({id, kPhases[phase], Ui::FromWindowPoint({x, y}), emscripten_get_now() / 1000.0}))
    m.needRedraw = true;
}

void Host::Wheel(float x, float y, float dx, float dy, int modifiers) {
  impl_->Wakeup();
  const Vec2 at = Ui::FromWindowPoint({x, y});
  // As on the desktop: Ctrl with the wheel (a touchpad's pinch comes so too) zooms the
  // board about the pointer, a notch a step; Shift turns a plain wheel sideways.
  if ((modifiers & (kCtrl | kMeta)) && dy != 0 && ScrollView::ZoomAt(at, std::pow(1.15f, dy))) return;
  if ((modifiers & kShift) && dx == 0) dx = -dy, dy = 0;
  if (EventSystem* es = EventSystem::Current()) es->Wheel(at, {dx, dy});
}

void Host::Zoom(float x, float y, float factor) {
  impl_->Wakeup();
  if (factor > 0 && std::isfinite(factor)) ScrollView::ZoomAt(Ui::FromWindowPoint({x, y}), factor);
}

// The page reports the other button as held, then its click; the click is its press.
void Host::SecondaryTap(float x, float y) {
  impl_->Wakeup();
  impl_->pointers.Feed({0, PointerPhase::Down, Ui::FromWindowPoint({x, y}), emscripten_get_now() / 1000.0,
                        PointerButton::Secondary});
}

void Host::SecondaryHeld(bool held) {
  impl_->Wakeup();
  if (!held)
    impl_->pointers.Feed({0, PointerPhase::Up, Pointer::Position().value_or(Vec2{}), emscripten_get_now() / 1000.0,
                          PointerButton::Secondary});
}

void Host::Hover(bool inside, float x, float y) {
  impl_->Wakeup(false);
  Pointer::SetPosition(inside ? std::optional<Vec2>(Ui::FromWindowPoint({x, y})) : std::nullopt);
}

void Host::Back() {
  impl_->Wakeup();
  Keys::Press(KeyCode::Escape);
}

bool Host::Key(std::string_view name, int modifiers, bool repeat) {
  const int code = EngineKey(name, modifiers);
  if (code == 0) return false;
  impl_->Wakeup();
  if (!repeat || Keys::Repeats(code)) Keys::Press(code);
  // A held key's ignored repeats are still the game's: held Space must not scroll.
  return Keys::Wanted(code);
}

void Host::Paste(std::string text) {
  impl_->Wakeup();
  Pasted() = std::move(text);
  Keys::Press('v' | KeyCode::Ctrl);
}

void Host::Resize(int width, int height, float density) {
  impl_->Wakeup(false);
  Ui::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
  Ui::SetPixelDensity(density);
  SetScreenHeight(height);
  impl_->needRedraw = true;
  impl_->drawWhole = true;
}

void Host::SetPaused(bool paused) {
  auto& m = *impl_;
  if (m.paused == paused) return;
  m.Wakeup(false);  // the game saves as it pauses: with its clock up to now
  m.paused = paused;
  m.scene->Pause(paused);
  if (paused) m.checkpointAt = -1;  // this is the save
  // The game saves when paused: hand the files to the browser's storage at once, as
  // a hidden page may never get another frame.
  Impl::Flush();
  web_sync_files(kFilesFolder);
  m.lastTime = m.awakeAt = -1;
  m.refresh = nullptr;
  m.needRedraw = true;
  m.drawWhole = true;
  m.quiet = false;
  if (!paused) m.AskFrame();
}

void Host::RequestRedraw() {
  impl_->Wakeup(false);
  impl_->needRedraw = true;
  impl_->drawWhole = true;
}

int Host::Steps() const { return impl_->steps; }

std::string Host::DrawnRect(std::string_view objectPath) const {
  const GameObject* target = impl_->scene->Find(objectPath);
  if (!target) return {};
  // The first item that belongs to the object wins when it has several.
  for (const auto& item : impl_->lastItems)
    if (item.object == target)
      return std::to_string(item.rect.x) + " " + std::to_string(item.rect.y) + " " + std::to_string(item.rect.width) +
             " " + std::to_string(item.rect.height);
  return {};
}

bool Host::Shown(std::string_view objectPath) const {
  const GameObject* target = impl_->scene->Find(objectPath);
  return target && target->ActiveInHierarchy();
}

bool Host::Tap(std::string_view objectPath) {
  impl_->Wakeup();
  GameObject* target = impl_->scene->Find(objectPath);
  EventSystem* es = EventSystem::Current();
  impl_->needRedraw = true;
  return target && es && es->TapObject(*target);
}

}  // namespace Orvek::Platform::Web

// The page's entry points.
extern "C" {
using Orvek::Platform::Web::Host;

EMSCRIPTEN_KEEPALIVE void web_pointer(int id, int phase, float x, float y) {
  if (Host* h = Host::Current()) h->Pointer(id, phase, x, y);
}
EMSCRIPTEN_KEEPALIVE void web_wheel(float x, float y, float dx, float dy, int modifiers) {
  if (Host* h = Host::Current()) h->Wheel(x, y, dx, dy, modifiers);
}
EMSCRIPTEN_KEEPALIVE void web_zoom(float x, float y, float factor) {
  if (Host* h = Host::Current()) h->Zoom(x, y, factor);
}
EMSCRIPTEN_KEEPALIVE void web_secondary_tap(float x, float y) {
  if (Host* h = Host::Current()) h->SecondaryTap(x, y);
}
EMSCRIPTEN_KEEPALIVE void web_secondary_held(int held) {
  if (Host* h = Host::Current()) h->SecondaryHeld(held != 0);
}
EMSCRIPTEN_KEEPALIVE void web_hover(int inside, float x, float y) {
  if (Host* h = Host::Current()) h->Hover(inside != 0, x, y);
}
EMSCRIPTEN_KEEPALIVE void web_back() {
  if (Host* h = Host::Current()) h->Back();
}
EMSCRIPTEN_KEEPALIVE int web_key(const char* name, int modifiers, int repeat) {
  Host* h = Host::Current();
  return h && h->Key(name, modifiers, repeat != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void web_paste(const char* text) {
  if (Host* h = Host::Current()) h->Paste(text ? text : "");
}
EMSCRIPTEN_KEEPALIVE void web_resize(int width, int height, float density) {
  if (Host* h = Host::Current()) h->Resize(width, height, density);
}
EMSCRIPTEN_KEEPALIVE void web_pause(int paused) {
  if (Host* h = Host::Current()) h->SetPaused(paused != 0);
}
EMSCRIPTEN_KEEPALIVE void web_redraw() {
  if (Host* h = Host::Current()) h->RequestRedraw();
}
// Test hooks: the drawn rectangle of an object (malloc'ed text the caller frees) and a
// tap routed like a person's.
EMSCRIPTEN_KEEPALIVE char* web_drawn_rect(const char* path) {
  std::string r = Host::Current() ? Host::Current()->DrawnRect(path) : std::string();
  char* out = static_cast<char*>(std::malloc(r.size() + 1));
  std::copy(r.begin(), r.end(), out);
  out[r.size()] = 0;
  return out;
}
// Whether the object at path is in the scene and active (the page's back asks for the
// menu it opens).
EMSCRIPTEN_KEEPALIVE int web_shown(const char* path) {
  return Host::Current() && Host::Current()->Shown(path) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int web_steps() { return Host::Current() ? Host::Current()->Steps() : 0; }
EMSCRIPTEN_KEEPALIVE int web_tap(const char* path) { return Host::Current() && Host::Current()->Tap(path) ? 1 : 0; }
}
