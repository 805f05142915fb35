#include "engine/tween/TweenManager.h"

#include <algorithm>

Tween TweenManager::Create(OwnerId owner, float duration, Begin begin) {
    auto record = std::make_shared<Tween::Record>();
    record->owner = owner;
    record->duration = duration;
    record->begin = std::move(begin);
    records.push_back(record);
    return Tween(record);
}

void TweenManager::Step(float deltaTime) {
    // Tweens created by a completion callback start stepping next frame.
    std::vector<std::shared_ptr<Tween::Record>> stepping = records;
    for (auto& record : stepping) Tween::Advance(*record, deltaTime);
    std::erase_if(records, [](const auto& record) { return record->killed; });
}

void TweenManager::KillAll(OwnerId owner) {
    for (auto& record : records)
        if (record->owner == owner) record->killed = true;
    std::erase_if(records, [](const auto& record) { return record->killed; });
}

int TweenManager::CountFor(OwnerId owner) const {
    return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const auto& record) {
        return !record->killed && record->owner == owner;
    }));
}
