/*
 * Turns time into an eased progress value and hands it to OnSetValue. Each frame OnFrame passes a
 * capped step to ExecPlay, which advances crntTime, works out the progress for the style, and
 * sends it through GetEasing and Apply. An enabled tween is a playing one; crntTime counts the
 * start delay as well as the duration, and timeDelta holds the direction, 1 forward and -1 back.
 * With reduced motion on, ExecPlay skips the timing and shows a resting value. The Target
 * functions apply the same controls by label to an object or its whole subtree.
 */
#include "framework/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/log.h"
#include "engine/accessibility.h"

namespace Orvek {

using Platform::GameObject;

namespace {

float BounceOut(float k) {
  // 7.5625 is 2.75 squared: each arc ends exactly at 1.
  if (k < 1.0f / 2.75f) return 7.5625f * k * k;
  // Each later arc shifts k so that 0 is its lowest point, then adds that point's height. For k =
  // 0.5 the shift leaves about -0.0455, whose square times 7.5625 is 0.0156, giving 0.7656.
  if (k < 2.0f / 2.75f) {
    k -= 1.5f / 2.75f;
    return 7.5625f * k * k + 0.75f;
  }
  if (k < 2.5f / 2.75f) {
    k -= 2.25f / 2.75f;
    return 7.5625f * k * k + 0.9375f;
  }
  k -= 2.625f / 2.75f;
  return 7.5625f * k * k + 0.984375f;
}

float BounceIn(float k) { return 1.0f - BounceOut(1.0f - k); }

// An empty label matches every tween here. PlayLabel and AllPlayLabel compare directly instead, so
// an empty label there picks the tweens that have none.
bool Matches(const Tween& t, std::string_view label) { return label.empty() || t.label == label; }

// The curve travels in templates and copies as a list of its keys.
struct CurveKeyField {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
  void VisitFields(Platform::FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
    v.Field("inTangent", inTangent);
    v.Field("outTangent", outTangent);
  }
};

// Switches on the nearest switched-off object from o upward, so o may become active.
void WakeUp(GameObject* o) {
  for (; o; o = o->Parent())
    if (!o->ActiveSelf()) {
      o->SetActive(true);
      return;
    }
}

// Visits target before its children, depth first, and does not skip inactive objects, so fn must
// deal with those itself. Its second argument is the object at the current level, not the one the
// search began at.
template <class Fn>
void ForEachLabelled(GameObject* target, std::string_view label, bool includeChildren, const Fn& fn) {
  if (!target) return;
  for (Tween* t : target->GetComponents<Tween>())
    if (Matches(*t, label)) fn(*t, *target);
  if (!includeChildren) return;
  for (std::size_t i = 0; i < target->ChildCount(); ++i) ForEachLabelled(target->Child(i), label, true, fn);
}

// Labelled operations callable from templates (onFinished, buttons).
[[maybe_unused]] const bool kMethods = [] {
  Platform::ComponentTypeBuilder<Tween> b(Platform::ComponentTypes::Anonymous(typeid(Tween)));
  b.Method("Play", &Tween::Play);
  b.Method("Pause", &Tween::Pause);
  b.Method("Stop", &Tween::Stop);
  b.Method("SeekLast", &Tween::SeekLast);
  b.Method("DestroySelf", &Tween::DestroySelf);
  b.Method("ExecSetup", &Tween::ExecSetup);
  b.Method("PlayLabel", &Tween::PlayLabel);
  return true;
}();

}  // namespace

const Platform::EnumNames& Tween::EasingNames() {
  static const Platform::EnumNames names{"Linear",    "CubicIn",  "CubicOut",  "CubicInOut",  "BackIn",   "BackOut",
                                         "BackInOut", "BounceIn", "BounceOut", "BounceInOut", "Customize"};
  return names;
}

const Platform::EnumNames& Tween::StyleNames() {
  static const Platform::EnumNames names{"Once", "Loop", "PingPong", "PingPongLoop", "SyncLoop", "SyncPingPongLoop"};
  return names;
}

// Expects k from 0 to 1 and does not clamp it. The InOut curves use a = 2k to run one half each:
// CubicInOut gives 0.0625 at k = 0.25 and 0.9375 at 0.75.
float Tween::EasingValue(float k, Easing e) {
  const float a = k * 2.0f;
  switch (e) {
    case Easing::Linear: return k;
    case Easing::CubicIn: return k * k * k;
    case Easing::CubicOut: {
      const float c = k - 1.0f;
      return c * c * c + 1.0f;
    }
    case Easing::CubicInOut: {
      if (a < 1.0f) return 0.5f * a * a * a;
      const float b = a - 2.0f;
      return 0.5f * (b * b * b + 2.0f);
    }
    // The Back curves leave the 0 to 1 range: at k = 0.5 this gives about -0.088, so OnSetValue
    // must accept values outside it.
    case Easing::BackIn: return k * k * (2.70158f * k - 1.70158f);
    case Easing::BackOut: {
      const float c = k - 1.0f;
      return c * c * (2.70158f * c + 1.70158f) + 1.0f;
    }
    case Easing::BackInOut: {
      if (a < 1.0f) return 0.5f * (a * a * (3.5949094f * a - 2.5949094f));
      const float b = a - 2.0f;
      return 0.5f * (b * b * (3.5949094f * b + 2.5949094f) + 2.0f);
    }
    case Easing::BounceIn: return BounceIn(k);
    case Easing::BounceOut: return BounceOut(k);
    case Easing::BounceInOut: return k < 0.5f ? 0.5f * BounceIn(k * 2.0f) : 0.5f * BounceOut(k * 2.0f - 1.0f) + 0.5f;
    default: return k;
  }
}

float Tween::GetEasing(float k) const {
  return easing == Easing::Customize ? curve.Evaluate(k) : EasingValue(k, easing);
}

// ---------------------------------------------------------------- lifecycle

void Tween::OnCreate() { CaptureAwake(); }

// Leaves crntTime alone, so a tween paused midway goes on from there at its next step, after the
// start value has been shown.
void Tween::OnEnabled() {
  // After the first frame a resumed tween shows its start value at once; before it,
  // the first-frame start does that.
  if (isStarted)
    Apply(0.0f);
  else
    isStartAndPlay = true;
}

void Tween::OnFirstFrame() {
  isStarted = true;
  if (isStartAndPlay) Apply(0.0f);
}

// Stands in for all timing, delay included. Once and PingPong finish within the call and raise
// onFinished, so whatever waits for them still goes on; the other styles stay enabled and do not
// raise it.
void Tween::ExecReduced() {
  switch (style) {
    case Style::Once: EndOnce(); break;
    case Style::PingPong:
      // There and back: where it started.
      SetEnabled(false);
      crntTime = 0.0f;
      timeDelta = 1.0f;
      Apply(GetEasing(0.0f));
      Finished();
      break;
    default:
      // A loop or a pulse holds its end, still playing, with no frame to ask for.
      Apply(GetEasing(1.0f));
      break;
  }
}

void Tween::OnFrame() {
  const float dt = ignoreTimeScale ? Platform::FrameTime::UnscaledDelta() : Platform::FrameTime::Delta();
  // FRAMERATE_LIMIT serves as the longest step in seconds: after a stall the tween continues near
  // where it was instead of jumping ahead.
  ExecPlay(std::min(dt, FRAMERATE_LIMIT), false);
  // A tween still playing moves on next frame, even where this frame showed no change
  // (an idle backend may not sleep now); its delay asks for its own wake.
  if (Enabled() && (crntTime >= startDelay || timeDelta <= 0.0f) && !Platform::Accessibility::ReducedMotion())
    Platform::Wake::Within(0);
}

void Tween::EnsureCaptured() {
  // The flag is set before CaptureFrom runs, so an Apply reached from inside it would not capture
  // a second time.
  if (isCaptured) return;
  isCaptured = true;
  CaptureFrom();
}

void Tween::Apply(float par) {
  EnsureCaptured();
  OnSetValue(par);
}

void Tween::Finished() { onFinished.Invoke(Object()); }

void Tween::EndOnce() {
  // Switching off and rewinding come before Finished, so a handler that calls Play starts a new
  // run; done afterwards, they would cancel it.
  SetEnabled(false);
  crntTime = 0.0f;
  Apply(GetEasing(1.0f));
  Finished();
}

// ---------------------------------------------------------------- playing

void Tween::Play() {
  // Does not rewind: after Pause the tween resumes where it was, after Stop it begins at 0.
  if (!Enabled()) SetEnabled(true);
}

void Tween::Pause() { SetEnabled(false); }

void Tween::Stop() {
  SetEnabled(false);
  crntTime = 0;
}

// The time includes the start delay: with a delay of 0.5 and a duration of 2, time 1.5 is halfway.
// The zero step with forceUpdate shows the value at once, even inside the delay.
void Tween::GotoAndPlay(float time) {
  SetEnabled(true);
  crntTime = time;
  ExecPlay(0.0f, true);
}

// A time at or past the end still runs the end of the style, so a Once tween raises onFinished and
// rewinds to 0.
void Tween::GotoAndPause(float time) {
  SetEnabled(false);
  crntTime = time;
  ExecPlay(0.0f, true);
}

void Tween::SeekLast() { crntTime = startDelay + duration; }

void Tween::DestroySelf() { GameObject::Destroy(Object()); }

void Tween::ExecSetup() { Apply(0.0f); }

void Tween::ExecPlay(float time, bool forceUpdate) {
  if (Platform::Accessibility::ReducedMotion()) {
    ExecReduced();
    return;
  }
  if (style == Style::SyncLoop || style == Style::SyncPingPongLoop) {
    // The real-time clock keeps every tween of one duration in phase.
    float k = 1.0f;
    if (duration > 0.0f) {
      const float r = static_cast<float>(Platform::FrameTime::RealTime());
      if (style == Style::SyncLoop) {
        k = std::fmod(r, duration) / duration;
      } else {
        // Folds the clock into a there-and-back progress: with a duration of 2 at 7 s, the
        // remainder 3 gives 1.5, which turns into 0.5. Sync styles use neither crntTime nor the
        // delay, and do not finish.
        k = std::fmod(r, 2.0f * duration) / duration;
        if (k > 1.0f) k = 2.0f - k;
      }
    }
    Apply(GetEasing(k));
    return;
  }

  crntTime += timeDelta * time;
  if (timeDelta > 0.0f) {
    if (crntTime < startDelay) {
      if (forceUpdate) Apply(0.0f);
      // Nothing moves until the delay ends; an idle backend must be awake by then.
      Platform::Wake::Within(startDelay - crntTime);
      return;
    }
    const float p = duration > 0.0f ? (crntTime - startDelay) / duration : 1.0f;
    if (p < 1.0f) {
      Apply(GetEasing(p));
      return;
    }
    switch (style) {
      case Style::PingPong:
      case Style::PingPongLoop:
        // Reflects the overshoot so that no time is lost at the turn: with a delay of 0.5 and a
        // duration of 1, crntTime 1.7 becomes 1.3, which is progress 0.8, the same as 2 - p for p
        // = 1.2.
        crntTime = (startDelay + duration) - (crntTime - startDelay - duration);
        timeDelta = -1.0f;
        Apply(GetEasing(2.0f - p));
        break;
      case Style::Loop:
        if (duration > 0.0f) {
          // Subtracting rather than resetting keeps the overshoot. crntTime stays at or above
          // startDelay, so the delay is waited out before the first lap only, while onFinished
          // fires on each lap.
          crntTime -= duration;
          Apply(GetEasing((crntTime - startDelay) / duration));
        } else {
          // Nothing to loop over: stay at the end.
          crntTime = startDelay;
          Apply(GetEasing(1.0f));
        }
        Finished();
        break;
      case Style::Once: EndOnce(); break;
      default: Apply(GetEasing(p)); break;
    }
  } else if (timeDelta < 0.0f) {
    float direction = -1.0f;
    bool finished = false;
    if (crntTime < startDelay) {
      direction = 1.0f;
      if (style == Style::PingPongLoop) {
        // The same reflection at the start: with a delay of 0.5, crntTime 0.4 becomes 0.6, so the
        // delay is not waited out again.
        crntTime = startDelay + (startDelay - crntTime);
        finished = true;
      } else if (style == Style::PingPong) {
        SetEnabled(false);
        crntTime = 0.0f;
        finished = true;
      }
    }
    if (duration > 0.0f) {
      // A finished PingPong has crntTime 0, which would give a negative progress whenever there is
      // a delay; the start is applied directly instead.
      if (finished && style == Style::PingPong)
        Apply(GetEasing(0.0f));
      else
        Apply(GetEasing((crntTime - startDelay) / duration));
    }
    timeDelta = direction;
    // Comes last, so that a handler finds the direction and clock ready for the next run.
    if (finished) Finished();
  }
}

// ---------------------------------------------------------------- labels

void Tween::PlayLabel(const std::string& name) {
  for (Tween* t : Object()->GetComponents<Tween>())
    if (t->label == name) t->Play();
}

bool Tween::IsPlaying(std::string_view name) const {
  for (const Tween* t : Object()->GetComponents<Tween>())
    if (t->Enabled() && Matches(*t, name)) return true;
  return false;
}

void Tween::TargetPlayLabel(GameObject* target, std::string_view label, bool includeChildren, bool wakeup) {
  ForEachLabelled(target, label, includeChildren, [&](Tween& t, GameObject& level) {
    GameObject* o = t.Object();
    // A tween on an inactive object is skipped with a warning, unless wakeup asks for a
    // switched-off object to be turned on first.
    if (!o->ActiveInHierarchy()) {
      if (!wakeup) {
        Utility::Log::Warning("TargetPlayLabel(" + level.Name() + "," + std::string(label) + ") ignore no active " +
                              o->Name());
        return;
      }
      WakeUp(o);
    }
    t.Play();
  });
}

bool Tween::TargetIsPlaying(const GameObject* target, std::string_view label, bool includeChildren) {
  if (!target) return false;
  // Asked every frame of a transition: look at each component without collecting them.
  for (std::size_t i = 0; i < target->ComponentCount(); ++i) {
    const Platform::Component* c = target->ComponentAt(i);
    if (!c->Enabled()) continue;
    if (const auto* t = dynamic_cast<const Tween*>(c); t && Matches(*t, label)) return true;
  }
  if (!includeChildren) return false;
  for (std::size_t i = 0; i < target->ChildCount(); ++i) {
    const GameObject* child = target->Child(i);
    if (child->ActiveInHierarchy() && TargetIsPlaying(child, label, true)) return true;
  }
  return false;
}

void Tween::TargetGotoAndPlayLabel(GameObject* target, float time, std::string_view label, bool includeChildren,
                                   bool wakeup) {
  ForEachLabelled(target, label, includeChildren, [&](Tween& t, GameObject& level) {
    GameObject* o = t.Object();
    if (!o->ActiveInHierarchy()) {
      if (!wakeup) {
        Utility::Log::Warning("TargetGotoAndPlayLabel(" + level.Name() + ") ignore no active " + o->Name());
        return;
      }
      WakeUp(o);
    }
    t.GotoAndPlay(time);
  });
}

void Tween::TargetPauseLabel(GameObject* target, std::string_view label, bool includeChildren) {
  ForEachLabelled(target, label, includeChildren, [](Tween& t, GameObject&) { t.Pause(); });
}

void Tween::TargetStopLabel(GameObject* target, std::string_view label, bool includeChildren) {
  ForEachLabelled(target, label, includeChildren, [](Tween& t, GameObject&) { t.Stop(); });
}

void Tween::TargetForwardLabel(GameObject* target, float sec, std::string_view label, bool includeChildren) {
  // Calls ExecPlay directly, past the step cap of OnFrame and without asking whether the tween is
  // enabled, so a paused tween moves too and stays paused.
  ForEachLabelled(target, label, includeChildren, [sec](Tween& t, GameObject&) { t.ExecPlay(sec, false); });
}

void Tween::AllPlayLabel(std::string_view label) {
  Platform::Scene* scene = Platform::Scene::Current();
  if (!scene) return;
  for (Platform::Component* c : scene->AllComponents(false))
    if (auto* t = dynamic_cast<Tween*>(c); t && t->label == label) t->Play();
}

// ---------------------------------------------------------------- fields

void Tween::VisitFields(Platform::FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("label", label);
  v.Enum("easing", easing, EasingNames());
  v.Enum("style", style, StyleNames());
  v.Field("duration", duration);
  v.Field("startDelay", startDelay);
  v.Field("ignoreTimeScale", ignoreTimeScale);
  v.Field("onFinished", onFinished);
  std::vector<CurveKeyField> keys;
  for (const auto& k : curve.Keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
  // The visitor may read the keys or replace them, so the curve is copied out, visited and rebuilt
  // from whatever the list then holds; a visitor that changes nothing gives back the same keys.
  v.Field("curve", keys);
  std::vector<Platform::CurveKey> out;
  for (const auto& k : keys) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
  curve = Platform::AnimationCurve(std::move(out));
}

}  // namespace Orvek
