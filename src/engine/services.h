#pragma once
// The engine's services as the game sees them: key input, frame time, animation
// curves, sound, URL opening and text measurement. Each is a process-wide facade on
// the main thread; a backend (sdl/ or headless/) feeds input and time every frame and
// installs its implementations of the interfaces. Until it does, sound is silent, a
// URL to open is only logged, and text is measured with fixed metrics.
//
// Also part of the engine's services, in their own headers: stored settings
// (settings.h), the resource store (resource_store.h), package name, system language
// and screen height (system_info.h), the private folder (android.h), worker tasks and
// the main-thread queue (tasks.h), random numbers and the clock (random_clock.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/fields.h"

namespace Orvek::Platform {

// ---------------------------------------------------------------- input

// Key codes as the game reads them. Escape and the phone's back key both arrive as
// Escape; the fourth mouse button arrives as MouseBack.
namespace KeyCode {
inline constexpr int Escape = 27;
inline constexpr int MouseBack = 326;
// The keys a desktop keyboard adds; a letter arrives as its lower-case ASCII code, a
// digit (either row) as its own.
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Space = 32;
inline constexpr int Question = 63;
inline constexpr int Delete = 127;
inline constexpr int Up = 273;
inline constexpr int Down = 274;
inline constexpr int Right = 275;
inline constexpr int Left = 276;
inline constexpr int Home = 278;
inline constexpr int End = 279;
inline constexpr int PageUp = 280;
inline constexpr int PageDown = 281;
inline constexpr int F1 = 282;
// Modifiers held with a key are added to its code: Ctrl + 'z' is Ctrl+Z, and 'z'
// alone goes down only without them.
inline constexpr int Shift = 1 << 16;
inline constexpr int Ctrl = 1 << 17;
inline constexpr int Alt = 1 << 18;
}  // namespace KeyCode

namespace Keys {
// True when the key went down during the current frame.
bool WentDown(int code);
// The keys that went down during the current frame, in the order pressed (for typing).
const std::vector<int>& Pressed();
// Backend side: keys pressed since the last frame; BeginFrame makes them current, in
// order up to the first key pressed again, which goes down in the next frame with the
// rest (that frame is asked for).
void Press(int code);
void BeginFrame();
// While held (a screen change holding the input), presses wait instead of going down;
// the first frame after the hold takes them, unless it held on for long.
void Hold(bool held);
void Clear();
// Backend side, shared by every keyboard: the code of a key from its own code (a
// lower-case letter, a digit or one of the KeyCode keys; 0 for a key the game has none for) and
// the KeyCode modifier bits held. The back key is Escape whatever is held; "?" drops
// the Shift most layouts type it with. 0 when the key has no code.
int Code(int key, int modifiers);
// Whether a held key's repeats are presses too: only the arrows', so the cursor runs
// along; any other key acts once a press.
bool Repeats(int code);
// Whether some screen has asked for the code since the last Clear: the keys the game
// plays by. A backend leaves the others to the system (a browser's shortcuts).
bool Wanted(int code);
}  // namespace Keys

namespace Pointer {
// Where the mouse points (screen pixels, y upward); none when it is outside the window
// or there is no mouse. Widgets read it to show what the pointer is over.
std::optional<Vec2> Position();
// Backend side.
void SetPosition(std::optional<Vec2> screenPoint);
// Whether the mouse's second (right) button is held, for what a held button drags.
bool SecondaryHeld();
void SetSecondaryHeld(bool held);  // backend side
// Whether the pointer is over something a click presses, for the backend to show a hand.
void SetHand(bool hand);
bool Hand();
}  // namespace Pointer

namespace Wake {
// Something will change on screen in this many seconds with no input (a clock's next
// tick): an idle backend wakes by then to step and draw it.
void Within(float seconds);
// What a refreshing wake calls: given the quiet seconds since the last step, it shows
// the change (a clock's text) without stepping the scene and returns the seconds to
// its next change (negative: none).
using Refresh = std::function<float(float quietSeconds)>;
// Within, for a change that refresh alone can show: an idle backend may call it at the
// wake instead of stepping the whole scene, when no other wake came sooner. The
// refresh may hold what it shows only until the next step: a backend takes the wakes
// of each step alone (none left from an earlier one), steps before anything (input, a
// task) could destroy what a refresh holds, and drops the refresh then. The refresh
// changes only the texts of labels already drawn.
void WithinRefreshing(float seconds, Refresh refresh);
// Backend side: the soonest wake asked for since the last call, in seconds; negative
// when none was asked for. With refresh given, it gets the refresh of that wake when
// the soonest was a refreshing one (else it is emptied). Both are forgotten.
float TakeNext(Refresh* refresh = nullptr);
}  // namespace Wake

// ---------------------------------------------------------------- time

namespace FrameTime {
// Seconds of the current frame, multiplied by the time scale.
float Delta();
// Seconds of the current frame, unscaled.
float UnscaledDelta();
// Real seconds since start-up (the sum of unscaled frame times in headless runs).
double RealTime();
float Scale();
// Negative scales are taken as 0.
void SetScale(float scale);
// Backend side: starts a frame that lasted dt seconds (negative taken as 0).
void BeginFrame(float unscaledDt);
// Backend side: sets the real time directly (a wall clock).
void SetRealTime(double seconds);
void Reset();
}  // namespace FrameTime

// ---------------------------------------------------------------- animation curves

// A curve through keys with tangents, evaluated piecewise by cubic Hermite
// interpolation; before the first key and after the last the curve is flat.
struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const CurveKey&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time.
  explicit AnimationCurve(std::vector<CurveKey> keys);
  // The straight line from (0, 0) to (1, 1).
  static AnimationCurve Linear01();

  const std::vector<CurveKey>& Keys() const noexcept { return keys_; }
  void AddKey(CurveKey key);
  // 0 for a curve without keys.
  float Evaluate(float time) const;

 private:
  std::vector<CurveKey> keys_;
};

// ---------------------------------------------------------------- sound

struct SoundClip : AssetBase {
  float lengthSeconds = 0;
};

class ISoundOutput {
 public:
  virtual ~ISoundOutput() = default;
  virtual void PlayOneShot(const SoundClip& clip, float volume) = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

namespace Sound {
// Volume from 0 to 1 (clamped). A null clip is ignored.
void PlayOneShot(const SoundClip* clip, float volume = 1.0f);
float MasterVolume();
void SetMasterVolume(float volume);
// Installs the backend's output; null restores the silent one.
void SetOutput(std::shared_ptr<ISoundOutput> output);
}  // namespace Sound

// ---------------------------------------------------------------- sprites

// An image the UI draws. Headless runs know only its path and pixel size.
struct Sprite : AssetBase {
  int width = 0;
  int height = 0;
};

// ---------------------------------------------------------------- resources

// A stored resource whose content is text (readable also as bytes).
struct TextAsset : AssetBase {
  std::string text;
  std::vector<std::uint8_t> Bytes() const { return {text.begin(), text.end()}; }
};

// A loaded object of any kind, or null: what resource loads and asset loaders hand
// around. Holds a shared object of one exact C++ type.
class AssetObject {
 public:
  AssetObject() = default;
  AssetObject(std::nullptr_t) {}
  template <class T>
  static AssetObject Of(std::shared_ptr<T> p) {
    AssetObject a;
    if (p) {
      a.type_ = typeid(T);
      a.ptr_ = std::move(p);
    }
    return a;
  }
  template <class T>
  static AssetObject Value(T v) {
    return Of(std::make_shared<T>(std::move(v)));
  }
  bool IsNull() const noexcept { return !ptr_; }
  explicit operator bool() const noexcept { return ptr_ != nullptr; }
  std::type_index Type() const noexcept { return type_; }
  template <class T>
  bool Is() const noexcept {
    return ptr_ && type_ == typeid(T);
  }
  // Null when this holds nothing or another kind.
  template <class T>
  std::shared_ptr<T> As() const {
    return Is<T>() ? std::static_pointer_cast<T>(ptr_) : nullptr;
  }

 private:
  std::type_index type_ = typeid(void);
  std::shared_ptr<void> ptr_;
};

// A resource load running in the background. The file is read on a worker thread; the
// result is finished and announced on the main thread when the frame loop drains the
// main queue. A callback added after completion runs at once.
class ResourceRequest {
 public:
  bool IsDone() const;
  float Progress() const;
  AssetObject Asset() const;
  int AddCompleted(std::function<void(ResourceRequest&)> callback);
  void RemoveCompleted(int id);

  // Backend side.
  void Complete(AssetObject asset);

 private:
  mutable std::mutex mutex_;
  bool done_ = false;
  AssetObject asset_;
  std::vector<std::pair<int, std::function<void(ResourceRequest&)>>> callbacks_;
  int nextId_ = 1;
};

// Typed loads from the resource store. Kinds: TextAsset, Template (templates.h), Sprite
// and SoundClip; any other kind gives null. Paths as the resource store takes them.
namespace Resources {
AssetObject Load(std::string_view path, std::type_index kind);
// Null when no load could be started (unknown kind or a refused path).
std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, std::type_index kind);
}  // namespace Resources

// ---------------------------------------------------------------- URLs

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual void Open(const std::string& url) = 0;
};

namespace Url {
void Open(const std::string& url);
// Null restores the default, which logs the address and does nothing else.
void SetOpener(std::shared_ptr<IUrlOpener> opener);
}  // namespace Url

// ---------------------------------------------------------------- clipboard

namespace Clipboard {
// Puts text on the system clipboard through the sink a backend set; without one (tests,
// offscreen runs) the text is only kept for LastText.
void SetText(const std::string& text);
std::string LastText();
// Empty restores the default.
void SetSink(std::function<void(const std::string&)> sink);
// The text on the system clipboard through the source a backend set; without one, the
// text last put there by SetText.
std::string Text();
// Empty restores the default.
void SetSource(std::function<std::string()> source);
}  // namespace Clipboard

// ---------------------------------------------------------------- text measurement

struct TextSize {
  float width = 0;
  float height = 0;
  bool operator==(const TextSize&) const = default;
};

// Measures text for layout. The text is UTF-8 with bold markup ("<b>...</b>").
class ITextMetrics {
 public:
  virtual ~ITextMetrics() = default;
  // Width of one run in one style at fontSize.
  virtual float RunWidth(std::string_view text, bool bold, float fontSize) = 0;
  // Height of one line at fontSize.
  virtual float LineHeight(float fontSize) = 0;
  // The size of the whole text wrapped at maxWidth (<= 0: no wrapping).
  virtual TextSize Measure(std::string_view markup, float fontSize, float maxWidth);
};

// Every code point is 0.5 em wide (0.6 em in bold, 1 em for code points from U+1100
// up, the wide scripts), lines are 1.2 em high: layout results are the same on every
// machine, so tests can assert exact sizes.
class FixedTextMetrics : public ITextMetrics {
 public:
  float RunWidth(std::string_view text, bool bold, float fontSize) override;
  float LineHeight(float fontSize) override { return fontSize * 1.2f; }
};

namespace TextMetrics {
ITextMetrics& Current();
// Null restores the fixed metrics.
void Set(std::shared_ptr<ITextMetrics> metrics);
}  // namespace TextMetrics

// ---------------------------------------------------------------- the frame loop

// One frame of dt unscaled seconds, as every backend runs it: keys pressed since the
// last frame become current, frame time advances, the main-thread queue is drained
// once, then the scene steps (first-frame calls, updates, after-frame calls and
// hooks such as layout and the asset loaders, deferred destruction).
void RunFrame(Scene& scene, float dt);

}  // namespace Orvek::Platform
