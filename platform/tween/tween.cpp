/*
 * Turns calls on a handle into edits of the record its manager keeps. A handle holds a manager
 * pointer, a slot index and a generation, so each call looks the slot up again and does nothing
 * when that lookup fails. Delay, relative mode and start value are taken only until the tween has
 * started, because its first step fixes the values they feed.
 */
#include "platform/tween/tween.hpp"

#include "platform/core/object.hpp"
#include "platform/tween/detail/tween_record.hpp"

namespace engine {

bool Tween::IsActive() const {
    return manager_ && manager_->Find(index_, generation_) != nullptr;
}

bool Tween::IsPlaying() const {
    const auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr;
    return r && r->started;
}

float Tween::Elapsed() const {
    const auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr;
    return r ? r->elapsed : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr) r->ease = ease;
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (auto* x = manager_ ? manager_->FindExtras(index_, generation_) : nullptr) {
        x->curve = curve;
        // Apply reads the stored curve only while the ease is Curve, so the two are set together.
        manager_->records_[index_].ease = Ease::Curve;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr; r && !r->started)
        r->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr) {
        // Zero counts as one loop. A negative count is kept, and Step then never finishes the
        // tween by itself.
        r->loops = loops == 0 ? 1 : loops;
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr) r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr; r && !r->started)
        r->relative = relative;
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    if (manager_ && manager_->Find(index_, generation_)) manager_->SetKey(index_, key);
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    if (auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr) r->binding.link = object.Id();
    return *this;
}

Tween& Tween::From() {
    auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (!r || r->started || !r->accessor || r->kind != TweenManager::Kind::Lerp) return *this;
    TweenValue current = r->accessor->get(r->binding);
    // With the target at 2 and an end of 5 the tween runs from 5 to 2; when relative, from 2 + 5 =
    // 7 to 2. The flag is then cleared so that Begin does not add the start again, so SetRelative
    // has to come before From.
    r->start = r->relative ? current + r->end : r->end;
    r->end = current;
    r->relative = false;
    r->hasStart = true;
    r->accessor->set(r->binding, r->start);
    return *this;
}

Tween& Tween::From(TweenValue start) {
    auto* r = manager_ ? manager_->Find(index_, generation_) : nullptr;
    if (!r || r->started || !r->accessor) return *this;
    r->start = start;
    r->hasStart = true;
    r->accessor->set(r->binding, r->start);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto* x = manager_ ? manager_->FindExtras(index_, generation_) : nullptr) x->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* x = manager_ ? manager_->FindExtras(index_, generation_) : nullptr) {
        // Step tests this flag in the record first, so tweens without an update callback skip the
        // lookup in the extras.
        if (fn) manager_->records_[index_].callsOnUpdate = true;
        x->onUpdate = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* x = manager_ ? manager_->FindExtras(index_, generation_) : nullptr)
        x->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!manager_ || !manager_->Find(index_, generation_)) return;
    if (complete) manager_->Finish(index_);
    // Finish runs callbacks that may have ended this tween already, so the handle is checked again
    // before the release.
    if (manager_->Same(index_, generation_)) manager_->Release(index_);
}

}  // namespace engine
