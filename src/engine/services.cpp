/*
 * Holds the process-wide services that engine code calls through static functions: keys, pointer,
 * wake requests, frame time, sound, URLs, clipboard and text metrics, plus animation curves. Each
 * service keeps its state in a function-local static, built on first use and without a lock, so
 * calls belong on one thread. The host feeds in presses, pointer and outputs; RunFrame then turns
 * queued presses into this frame's keys, advances time, runs queued tasks and steps the scene.
 * Code run in the step reads that state and asks for its next frame through the wake functions,
 * whose answer the host collects with TakeNext.
 */
#include "engine/services.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "base/log.h"
#include "base/utf8.h"
#include "engine/text_layout.h"
#include "platform/tasks.h"

namespace Orvek::Platform {

// ---------------------------------------------------------------- keys

namespace {
struct KeyState {
  std::vector<int> pending;  // in the order pressed
  std::set<int> current;
  std::vector<int> order;  // the current keys in the order pressed
  // Codes looked up through WentDown, pressed or not. They pile up until Clear, and Wanted answers
  // from them.
  std::set<int> asked;
  bool held = false;
  int heldFrames = 0;
};
// Keys pressed while the input is held wait for its end, up to so many; after a longer
// hold (an ad, say) they are dropped: the player has moved on.
constexpr std::size_t kMaxHeldKeys = 8;
constexpr int kMaxHeldFrames = 90;
KeyState& KeysNow() {
  static KeyState s;
  return s;
}
}  // namespace

bool Keys::WentDown(int code) {
  auto& s = KeysNow();
  s.asked.insert(code);
  return s.current.count(code) != 0;
}
void Keys::Press(int code) { KeysNow().pending.push_back(code); }
// Call once per frame, before anything reads the keys: it replaces the previous frame's set.
void Keys::BeginFrame() {
  // A frame takes the presses in order up to the first key pressed again; the rest wait
  // for the next frame (which this one asks for), so quick typing loses nothing and
  // keeps its order. A held arrow's repeats that piled up behind wait once, not each.
  auto& s = KeysNow();
  s.current.clear();
  s.order.clear();
  // The current keys were already emptied above, so nothing counts as pressed while held; presses
  // only wait in pending.
  if (s.held) {
    ++s.heldFrames;
    std::vector<int> kept;
    // Earlier survivors come first, so once eight wait the newest presses are dropped. Up, Up,
    // Enter keeps Up, Enter, while Enter, Enter keeps both, as only arrows are merged.
    for (const int code : s.pending)
      if (kept.size() < kMaxHeldKeys && (!Repeats(code) || std::find(kept.begin(), kept.end(), code) == kept.end()))
        kept.push_back(code);
    s.pending = std::move(kept);
    return;
  }
  // insert reports false for a code already taken, which ends the frame's share. With A, B, A, C
  // pending, this frame gets A, B and the next one A, C.
  std::size_t taken = 0;
  while (taken < s.pending.size() && s.current.insert(s.pending[taken]).second) s.order.push_back(s.pending[taken++]);
  std::vector<int> later;
  std::set<int> waiting;
  for (std::size_t i = taken; i < s.pending.size(); ++i) {
    const int code = s.pending[i];
    // With Up pressed four times, the first is taken above, the second waits and the other two are
    // dropped here.
    if (Repeats(code) && !waiting.insert(code).second) continue;
    later.push_back(code);
  }
  s.pending = std::move(later);
  if (!s.pending.empty()) Wake::Within(0);
}
void Keys::Hold(bool held) {
  auto& s = KeysNow();
  // Repeating the same state must not restart the frame count of a hold under way.
  if (s.held == held) return;
  s.held = held;
  if (held) {
    s.heldFrames = 0;
    return;
  }
  // Exactly 90 held frames still keep the presses; the 91st loses them.
  if (s.heldFrames > kMaxHeldFrames) s.pending.clear();
  if (!s.pending.empty()) Wake::Within(0);
}
const std::vector<int>& Keys::Pressed() { return KeysNow().order; }
// heldFrames may stay as it is, because the next Hold(true) zeroes it.
void Keys::Clear() {
  KeysNow().pending.clear();
  KeysNow().current.clear();
  KeysNow().order.clear();
  KeysNow().asked.clear();
  KeysNow().held = false;
}
// Builds the code that presses and lookups must share. Escape ignores modifiers, Question drops
// Shift, a zero key stays 0 whatever the modifiers, and modifier bits other than Shift, Ctrl and
// Alt are masked off.
int Keys::Code(int key, int modifiers) {
  if (key == KeyCode::Escape) return key;
  if (key == KeyCode::Question) modifiers &= ~KeyCode::Shift;
  return key == 0 ? 0 : key | (modifiers & (KeyCode::Shift | KeyCode::Ctrl | KeyCode::Alt));
}
bool Keys::Repeats(int code) {
  // Modifiers are stripped first, so Shift+Up repeats just as Up does.
  const int key = code & ~(KeyCode::Shift | KeyCode::Ctrl | KeyCode::Alt);
  return key == KeyCode::Up || key == KeyCode::Down || key == KeyCode::Left || key == KeyCode::Right;
}
bool Keys::Wanted(int code) { return KeysNow().asked.count(code) != 0; }

namespace {
std::optional<Vec2>& PointerNow() {
  static std::optional<Vec2> p;
  return p;
}
}  // namespace

std::optional<Vec2> Pointer::Position() { return PointerNow(); }
void Pointer::SetPosition(std::optional<Vec2> screenPoint) { PointerNow() = screenPoint; }
namespace {
bool& HandNow() {
  static bool hand = false;
  return hand;
}
}  // namespace
void Pointer::SetHand(bool hand) { HandNow() = hand; }
namespace {
bool& SecondaryNow() {
  static bool held = false;
  return held;
}
}  // namespace
bool Pointer::SecondaryHeld() { return SecondaryNow(); }
void Pointer::SetSecondaryHeld(bool held) { SecondaryNow() = held; }
bool Pointer::Hand() { return HandNow(); }

namespace {
struct WakeState {
  // Negative means no wake is asked for; zero is a real request for a frame at once.
  float next = -1;
  float refreshAt = -1;  // when the soonest refreshing wake is due
  Wake::Refresh refresh;
};
WakeState& NextWake() {
  static WakeState state;
  return state;
}
}  // namespace

// Keeps the soonest request: 0.5 and then 0.2 leaves 0.2, and a later 1.0 changes nothing.
void Wake::Within(float seconds) {
  float& next = NextWake().next;
  seconds = std::max(seconds, 0.0f);
  if (next < 0 || seconds < next) next = seconds;
}
void Wake::WithinRefreshing(float seconds, Refresh refresh) {
  WakeState& s = NextWake();
  seconds = std::max(seconds, 0.0f);
  Within(seconds);
  // The strict comparison lets the first of two equally soon callbacks win.
  if (refresh && (s.refreshAt < 0 || seconds < s.refreshAt)) {
    s.refreshAt = seconds;
    s.refresh = std::move(refresh);
  }
}
float Wake::TakeNext(Refresh* refresh) {
  WakeState& s = NextWake();
  // Taking a wake empties the whole state, so anything still needing a frame must ask again.
  const float next = std::exchange(s.next, -1.0f);
  const float refreshAt = std::exchange(s.refreshAt, -1.0f);
  Refresh taken = std::exchange(s.refresh, nullptr);
  // The callback is handed over only if its wake is the soonest. Within(0.2) beside a refreshing
  // 0.5 returns 0.2 with a null callback; if both are 0.5, the callback goes along.
  if (refresh) *refresh = refreshAt >= 0 && refreshAt <= next ? std::move(taken) : nullptr;
  return next;
}

// ---------------------------------------------------------------- time

namespace {
struct TimeState {
  float unscaled = 0;
  float scale = 1;
  double real = 0;
};
TimeState& TimeNow() {
  static TimeState t;
  return t;
}
}  // namespace

float FrameTime::Delta() { return TimeNow().unscaled * TimeNow().scale; }
float FrameTime::UnscaledDelta() { return TimeNow().unscaled; }
double FrameTime::RealTime() { return TimeNow().real; }
float FrameTime::Scale() { return TimeNow().scale; }
// Zero stops Delta while UnscaledDelta and RealTime go on; negative scales become zero.
void FrameTime::SetScale(float scale) { TimeNow().scale = scale > 0 ? scale : 0; }
void FrameTime::BeginFrame(float dt) {
  auto& t = TimeNow();
  // A negative step counts as zero, so a frame never moves RealTime backwards.
  t.unscaled = dt > 0 ? dt : 0;
  t.real += t.unscaled;
}
void FrameTime::SetRealTime(double seconds) { TimeNow().real = seconds; }
void FrameTime::Reset() { TimeNow() = TimeState{}; }

// ---------------------------------------------------------------- curves

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  // Evaluate searches by time and needs sorted keys. The stable sort keeps keys of equal time in
  // the order given.
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear01() { return AnimationCurve({{0, 0, 0, 1}, {1, 1, 1, 0}}); }

void AnimationCurve::AddKey(CurveKey key) {
  // upper_bound places the new key after those of equal time, matching the constructor's order.
  auto it =
      std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const CurveKey& k) { return t < k.time; });
  keys_.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The two checks above leave a time strictly between the first and last key, so hi is neither
  // begin nor end and hi - 1 is valid.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& b = *hi;
  const CurveKey& a = *(hi - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float t = (time - a.time) / span;
  const float t2 = t * t, t3 = t2 * t;
  // Cubic Hermite weights. Tangents are slopes per unit of time, hence the factor span. For values
  // 0 and 1 one unit apart with both facing tangents 1, t = 0.25 gives 0.140625 + 0.15625 -
  // 0.046875 = 0.25.
  const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// ---------------------------------------------------------------- sound

namespace {
struct SoundState {
  std::shared_ptr<ISoundOutput> output;
  float master = 1;
};
SoundState& SoundNow() {
  static SoundState s;
  return s;
}
float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
}  // namespace

void Sound::PlayOneShot(const SoundClip* clip, float volume) {
  if (!clip) return;
  // The master volume is not multiplied in here; the output receives it separately through
  // SetMasterVolume.
  if (auto& out = SoundNow().output) out->PlayOneShot(*clip, Clamp01(volume));
}
float Sound::MasterVolume() { return SoundNow().master; }
void Sound::SetMasterVolume(float volume) {
  auto& s = SoundNow();
  s.master = Clamp01(volume);
  if (s.output) s.output->SetMasterVolume(s.master);
}
void Sound::SetOutput(std::shared_ptr<ISoundOutput> output) {
  auto& s = SoundNow();
  s.output = std::move(output);
  // A volume set before any output existed reaches the new one here.
  if (s.output) s.output->SetMasterVolume(s.master);
}

// ---------------------------------------------------------------- URLs

namespace {
std::shared_ptr<IUrlOpener>& UrlOpener() {
  static std::shared_ptr<IUrlOpener> opener;
  return opener;
}
}  // namespace

void Url::Open(const std::string& url) {
  if (auto& o = UrlOpener())
    o->Open(url);
  else
    Utility::Log::Info("Open URL: {0}", url);
}
void Url::SetOpener(std::shared_ptr<IUrlOpener> opener) { UrlOpener() = std::move(opener); }

// ---------------------------------------------------------------- clipboard

namespace {
struct ClipboardState {
  std::string last;
  std::function<void(const std::string&)> sink;
  std::function<std::string()> source;
};
ClipboardState& TheClipboard() {
  static ClipboardState state;
  return state;
}
}  // namespace

void Clipboard::SetText(const std::string& text) {
  // Stored first, so LastText works with no sink installed.
  TheClipboard().last = text;
  if (TheClipboard().sink) TheClipboard().sink(text);
}
std::string Clipboard::LastText() { return TheClipboard().last; }
void Clipboard::SetSink(std::function<void(const std::string&)> sink) { TheClipboard().sink = std::move(sink); }
// A source, once set, takes precedence over the text last set here.
std::string Clipboard::Text() { return TheClipboard().source ? TheClipboard().source() : TheClipboard().last; }
void Clipboard::SetSource(std::function<std::string()> source) { TheClipboard().source = std::move(source); }

// ---------------------------------------------------------------- text metrics

TextSize ITextMetrics::Measure(std::string_view markup, float fontSize, float maxWidth) {
  // Wrapping uses this object's own RunWidth, so an implementation's widths decide the line count
  // and thereby the height.
  const auto lines =
      LayoutText(markup, maxWidth, [&](std::string_view run, bool bold) { return RunWidth(run, bold, fontSize); });
  TextSize size;
  for (const auto& l : lines) size.width = std::max(size.width, l.width);
  size.height = static_cast<float>(lines.size()) * LineHeight(fontSize);
  return size;
}

float FixedTextMetrics::RunWidth(std::string_view text, bool bold, float fontSize) {
  float em = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto ch = Orvek::Utility::Utf8::Decode(text, i);
    i += ch.length;
    // Code points from 0x1100 up count as one em, bold or not. At size 20, one such character and
    // a regular Latin letter make (1 + 0.5) * 20 = 30.
    em += ch.codePoint >= 0x1100 ? 1.0f : bold ? 0.6f : 0.5f;
  }
  return em * fontSize;
}

namespace {
std::shared_ptr<ITextMetrics>& Metrics() {
  static std::shared_ptr<ITextMetrics> m = std::make_shared<FixedTextMetrics>();
  return m;
}
}  // namespace

ITextMetrics& TextMetrics::Current() { return *Metrics(); }
void TextMetrics::Set(std::shared_ptr<ITextMetrics> metrics) {
  // Null brings back the fixed metrics, so Current always has an object to return. Don't keep its
  // reference across a Set, which may free that object.
  Metrics() = metrics ? std::move(metrics) : std::make_shared<FixedTextMetrics>();
}

// ---------------------------------------------------------------- frame loop

void RunFrame(Scene& scene, float dt) {
  // Keys and time come first so that queued tasks and components see the same frame. Tasks run
  // before the step, so a ResourceRequest completed there is ready for this frame's components.
  Keys::BeginFrame();
  FrameTime::BeginFrame(dt);
  MainQueue()->RunPending();
  scene.Step();
}

}  // namespace Orvek::Platform
