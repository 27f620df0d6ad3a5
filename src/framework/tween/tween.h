#pragma once
// The base of the value animations: a component that turns elapsed time into a
// progress value, shapes it with an easing and hands it to its kind (OnSetValue).
//
// A tween plays exactly while its component is enabled: the engine steps it only
// then, so Play, Pause and Stop enable and disable the component. Tweens carry a
// label; screens start and query every tween of one label on an object tree at once,
// which is how screen transitions are animated. Where motion is reduced (the player's
// setting or the system's, engine/accessibility.h) every tween shows its end at once.
//
// Ownership: a tween belongs to its scene object. Main thread only.
#include <string>
#include <string_view>

#include "engine/fields.h"
#include "engine/scene.h"
#include "engine/services.h"

namespace Orvek {

class Tween : public Platform::Component {
 public:
  enum class Easing {
    Linear = 0,
    CubicIn = 1,
    CubicOut = 2,
    CubicInOut = 3,
    BackIn = 4,
    BackOut = 5,
    BackInOut = 6,
    BounceIn = 7,
    BounceOut = 8,
    BounceInOut = 9,
    Customize = 10
  };
  enum class Style { Once = 0, Loop = 1, PingPong = 2, PingPongLoop = 3, SyncLoop = 4, SyncPingPongLoop = 5 };

  // The longest step one frame advances: after a long frame a tween lags behind
  // instead of jumping.
  static constexpr float FRAMERATE_LIMIT = 1.0f / 15.0f;

  static const Platform::EnumNames& EasingNames();
  static const Platform::EnumNames& StyleNames();

  // ---- template fields
  std::string label;
  Easing easing = Easing::Linear;
  Style style = Style::Once;
  float duration = 1;
  float startDelay = 0;
  bool ignoreTimeScale = true;
  Platform::EventList onFinished;
  // The easing of Customize.
  Platform::AnimationCurve curve = Platform::AnimationCurve::Linear01();

  // ---- playing
  // Enables the component when it is disabled; the time continues where it was.
  void Play();
  void Pause();
  // Disables and rewinds; the direction stays.
  void Stop();
  void GotoAndPlay(float time);
  void GotoAndPause(float time);
  // Moves to the end of the forward run without applying anything.
  void SeekLast();
  // Destroys the tween's scene object (a handy target for onFinished).
  void DestroySelf();
  void ExecSetup();
  // Advances by time seconds and applies the value; forceUpdate applies the start
  // value even while the start delay runs.
  void ExecPlay(float time, bool forceUpdate);
  float GetEasing(float k) const;

  // ---- labels on this tween's object (no children)
  // Plays the tweens whose label equals label exactly ("" plays the unlabelled ones).
  void PlayLabel(const std::string& label);
  // True when a tween of the object with this label ("" : any) is enabled.
  bool IsPlaying(std::string_view label) const;

  // ---- labels on a target tree: an empty label matches every tween; includeChildren
  // walks every child object recursively, in child order, after the target's own.
  // wakeup switches on an inactive tween's nearest switched-off ancestor (or itself)
  // instead of skipping it with a warning.
  static void TargetPlayLabel(Platform::GameObject* target, std::string_view label, bool includeChildren, bool wakeup);
  // Children that are inactive in the hierarchy are not asked.
  static bool TargetIsPlaying(const Platform::GameObject* target, std::string_view label, bool includeChildren);
  static void TargetGotoAndPlayLabel(Platform::GameObject* target, float time, std::string_view label,
                                     bool includeChildren, bool wakeup);
  static void TargetPauseLabel(Platform::GameObject* target, std::string_view label, bool includeChildren);
  static void TargetStopLabel(Platform::GameObject* target, std::string_view label, bool includeChildren);
  // Advances every matching tween, playing or not.
  static void TargetForwardLabel(Platform::GameObject* target, float sec, std::string_view label, bool includeChildren);
  // Plays every tween on the active objects of the current scene whose label equals
  // label exactly.
  static void AllPlayLabel(std::string_view label);

  // Customize has no curve here and gives k.
  static float EasingValue(float k, Easing e);

  void VisitFields(Platform::FieldVisitor& v) override;

 protected:
  // At creation.
  virtual void CaptureAwake() {}
  // Once, before the first value is applied: the kinds find their target here.
  virtual void CaptureFrom() {}
  // par is 0 at the start and 1 at the end; easings may leave that range.
  virtual void OnSetValue(float par) = 0;

  void OnCreate() override;
  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  float timeDelta = 1;
  // Position in time, start delay included.
  float crntTime = 0;

 private:
  bool isCaptured = false;
  bool isStarted = false;
  bool isStartAndPlay = false;

  void EnsureCaptured();
  // Reduced motion (engine/accessibility.h): the end at once; a loop holds it.
  void ExecReduced();
  // Every value reaches the kind through here, so the target is always found first.
  void Apply(float par);
  void Finished();
  // A single play reaches its end: stopped, at the end's value, finished.
  void EndOnce();
};

}  // namespace Orvek
