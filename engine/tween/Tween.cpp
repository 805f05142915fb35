#include "engine/tween/Tween.h"

#include <cmath>

std::shared_ptr<Tween::Record> Tween::Live() const {
    auto live = record.lock();
    return live && !live->killed ? live : nullptr;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto r = Live()) {
        r->loops = loops;
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto r = Live()) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto r = Live()) r->delay = r->delayLeft = seconds;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto r = Live()) r->onComplete = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (auto r = Live()) r->playing = false;
}

void Tween::Play() {
    if (auto r = Live()) r->playing = true;
}

void Tween::Restart() {
    if (auto r = Live()) {
        r->elapsed = 0;
        r->delayLeft = r->delay;
        r->playing = true;
        if (r->apply) ApplyAt(*r, 0);
    }
}

void Tween::Rewind() {
    if (auto r = Live()) {
        r->elapsed = 0;
        r->delayLeft = r->delay;
        r->playing = false;
        if (r->apply) ApplyAt(*r, 0);
    }
}

void Tween::Kill(bool complete) {
    auto r = Live();
    if (!r) return;
    if (complete) {
        if (!r->apply) r->apply = r->begin();
        Complete(*r);
    } else {
        r->killed = true;
    }
}

bool Tween::IsActive() const { return Live() != nullptr; }

bool Tween::IsPlaying() const {
    auto r = Live();
    return r && r->playing;
}

float Tween::Elapsed() const {
    auto r = Live();
    return r ? r->elapsed : 0;
}

void Tween::ApplyAt(Record& r, float elapsed) {
    if (r.duration <= 0) {
        r.apply(1);
        return;
    }
    float cycles = elapsed / r.duration;
    auto cycle = static_cast<long>(std::floor(cycles));
    float progress = cycles - static_cast<float>(cycle);
    bool backwards = r.loopType == LoopType::Yoyo && cycle % 2 == 1;
    r.apply(EaseValue(r.ease, backwards ? 1 - progress : progress));
}

void Tween::Complete(Record& r) {
    // The last loop ends where it ran to: at the start for an even yoyo.
    bool endsAtStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
    r.apply(EaseValue(r.ease, endsAtStart ? 0.0f : 1.0f));
    r.killed = true;
    if (r.onComplete) {
        auto callback = std::move(r.onComplete);
        callback();
    }
}

void Tween::Advance(Record& r, float deltaTime) {
    if (r.killed || !r.playing) return;
    if (r.delayLeft > 0) {
        r.delayLeft -= deltaTime;
        if (r.delayLeft > 0) return;
        deltaTime = -r.delayLeft;
        r.delayLeft = 0;
    }
    if (!r.apply) r.apply = r.begin();
    r.elapsed += deltaTime;
    // Same tolerance as timed calls: a 0.5 s fade ends in the frame that reaches 0.5 s.
    bool finite = r.loops >= 0;
    float total = r.duration * static_cast<float>(finite ? r.loops : 1);
    if (finite && (r.duration <= 0 || r.elapsed >= total - 1e-5f)) {
        r.elapsed = total;
        Complete(r);
        return;
    }
    ApplyAt(r, r.elapsed);
}
