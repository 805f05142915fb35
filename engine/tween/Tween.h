#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

enum class LoopType { Restart, Yoyo };

// A handle to a running tween. It reads as inactive once the tween has
// completed or been killed; every call on an inactive handle does nothing.
class Tween {
public:
    struct Record {
        std::uint64_t owner = 0;
        float duration = 0;
        float delay = 0;
        float delayLeft = 0;
        float elapsed = 0;
        int loops = 1;  // -1: without end
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        std::function<std::function<void(float)>()> begin;
        std::function<void(float)> apply;
        std::function<void()> onComplete;
        bool playing = true;
        bool killed = false;
    };

    Tween() = default;
    explicit Tween(std::shared_ptr<Record> record) : record(record) {}

    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& OnComplete(std::function<void()> callback);

    void Pause();
    void Play();
    void Restart();
    void Rewind();  // back to the start, paused
    void Kill(bool complete = false);

    bool IsActive() const;
    bool IsPlaying() const;
    float Elapsed() const;

    // Brings the record to `elapsed` seconds of play: applies the value and,
    // once every loop has run, completes it. Used by TweenManager::Step.
    static void Advance(Record& record, float deltaTime);

private:
    std::shared_ptr<Record> Live() const;
    static void ApplyAt(Record& record, float elapsed);
    static void Complete(Record& record);
    std::weak_ptr<Record> record;
};
