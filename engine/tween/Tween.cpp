/*
 * Derives a tween's value from clock times instead of summing frame steps. Handles reach the
 * record through a weak pointer and edit its times and flags; Advance turns them into elapsed
 * time, then ApplyAt or Complete passes eased progress to `apply`. `begin` runs once, at the first
 * advance after the delay or at a completing Kill, and supplies `apply`.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Dispatch.h"
#include "engine/time/Clock.h"

std::shared_ptr<Tween::Record> Tween::Live() const {
    auto live = record.lock();
    return live && !live->killed ? live : nullptr;
}

double Tween::Now(const Record& r) { return r.clock->Time(); }

// With start 2, a pause at 4 and play at 7, `pausedFor` is 3, so at time 8 the tween has played 3
// seconds.
double Tween::Played(const Record& r) { return (r.playing ? Now(r) : r.pausedAt) - r.start - r.pausedFor; }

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
    if (auto r = Live()) {
        // Shifts by the difference, so a second call replaces the delay: 1 and then 3 moves the
        // start by 3 in all, not 4.
        r->start += seconds - r->delay;
        r->delay = seconds;
    }
    return *this;
}

Tween& Tween::OnComplete(Callback<> callback) {
    if (auto r = Live()) r->onComplete = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (auto r = Live(); r && r->playing) {
        r->playing = false;
        r->pausedAt = Now(*r);
    }
}

void Tween::Play() {
    if (auto r = Live(); r && !r->playing) {
        r->pausedFor += Now(*r) - r->pausedAt;
        r->playing = true;
    }
}

void Tween::Restart() {
    if (auto r = Live()) {
        r->start = Now(*r) + r->delay;
        r->pausedFor = 0;
        r->playing = true;
        // Before the first advance there is no `apply` yet and nothing to put back. The starting
        // values read by `begin` are kept, not read again.
        if (r->apply) ApplyAt(*r, 0);
    }
}

void Tween::Rewind() {
    if (auto r = Live()) {
        r->start = Now(*r) + r->delay;
        r->pausedFor = 0;
        // The pause begins now, so Play counts only the time since the rewind and the whole delay
        // runs again.
        r->pausedAt = Now(*r);
        r->playing = false;
        if (r->apply) ApplyAt(*r, 0);
    }
}

void Tween::Kill(bool complete) {
    auto r = Live();
    if (!r) return;
    if (complete) {
        // A tween killed within its delay has not begun, so `apply` must be made before the end
        // value can be set.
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

void Tween::ApplyAt(Record& r, double elapsed) {
    if (r.duration <= 0) {
        r.apply(1);
        return;
    }
    // Duration 2 and elapsed 2.5 give 1.25 cycles: cycle 1, progress 0.25. Under Yoyo odd cycles
    // run backwards, so 0.75 is eased, retracing the same curve.
    double cycles = elapsed / r.duration;
    auto cycle = static_cast<long>(std::floor(cycles));
    auto progress = static_cast<float>(cycles - static_cast<double>(cycle));
    bool backwards = r.loopType == LoopType::Yoyo && cycle % 2 == 1;
    r.apply(EaseValue(r.ease, backwards ? 1 - progress : progress));
}

void Tween::Complete(Record& r) {
    // The last loop ends where it ran to: at the start for an even yoyo.
    bool endsAtStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
    r.apply(EaseValue(r.ease, endsAtStart ? 0.0f : 1.0f));
    // Set before the callback, so the handle already reads as inactive there and a Kill from it
    // does nothing.
    r.killed = true;
    auto callback = std::move(r.onComplete);
    Dispatch("tween completion", callback.Owner(), callback);  // skipped if its owner is gone
}

void Tween::Advance(Record& r) {
    if (r.killed || !r.playing) return;
    double elapsed = Played(r);
    if (!Clock::IsDue(elapsed, 0)) return;  // still in its delay
    if (!r.apply) r.apply = r.begin();
    bool finite = r.loops >= 0;
    double total = r.duration * (finite ? r.loops : 1);
    if (finite && (r.duration <= 0 || Clock::IsDue(elapsed, total))) {
        Complete(r);
        return;
    }
    // A slightly negative elapsed time would floor to cycle -1 and show a value near the end.
    ApplyAt(r, std::max(elapsed, 0.0));
}
