/*
 * Owns the tween records; handles only observe them, so a record dropped from the list turns its
 * handles inactive. Create stamps the start time and stores `begin` for later, and Step advances
 * each record and then drops the killed ones.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/time/Clock.h"

Tween TweenManager::Create(const Object& target, float duration, Begin begin) {
    auto record = std::make_shared<Tween::Record>();
    record->clock = &clock;
    record->target = target.Id();
    record->duration = duration;
    record->start = clock.Time();
    record->begin = std::move(begin);
    records.push_back(record);
    return Tween(record);
}

void TweenManager::Step() {
    // Tweens created by a completion callback start stepping next frame.
    std::vector<std::shared_ptr<Tween::Record>> stepping = records;
    for (auto& record : stepping) {
        // Marked before advancing, so neither `begin` nor `apply` runs for a target that is gone.
        if (!Object::Resolve(record->target)) record->killed = true;
        Tween::Advance(*record);
    }
    std::erase_if(records, [](const auto& record) { return record->killed; });
}

void TweenManager::KillAll(ObjectId target) {
    for (auto& record : records)
        if (record->target == target) record->killed = true;
    std::erase_if(records, [](const auto& record) { return record->killed; });
}

std::size_t TweenManager::LiveCount() const {
    // Tests both conditions because killed records and those of lost targets stay listed until a
    // later cleanup.
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [](const auto& record) {
        return !record->killed && Object::Resolve(record->target);
    }));
}

