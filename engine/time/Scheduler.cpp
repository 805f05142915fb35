#include "engine/time/Scheduler.h"

#include <algorithm>

namespace {
// Fixed steps of 1/60 s add up with rounding; a call due "at 5.5 s" must
// still run in the frame that reaches 5.5 s.
constexpr double DueTolerance = 1e-7;
}  // namespace

void Scheduler::Invoke(OwnerId owner, std::string name, double dueTime, std::function<void()> call) {
    Add(owner, std::move(name), dueTime, -1, std::move(call));
}

void Scheduler::InvokeRepeating(OwnerId owner, std::string name, double dueTime, double interval,
                                std::function<void()> call) {
    Add(owner, std::move(name), dueTime, std::max(interval, 0.0), std::move(call));
}

void Scheduler::Add(OwnerId owner, std::string name, double dueTime, double interval,
                    std::function<void()> call) {
    entries.push_back(std::make_shared<Entry>(
        Entry{owner, std::move(name), dueTime, interval, nextSequence++, std::move(call)}));
}

void Scheduler::Cancel(OwnerId owner, std::string_view name) {
    for (auto& entry : entries)
        if (entry->owner == owner && entry->name == name) entry->cancelled = true;
}

void Scheduler::CancelAll(OwnerId owner) {
    for (auto& entry : entries)
        if (entry->owner == owner) entry->cancelled = true;
}

bool Scheduler::IsPending(OwnerId owner, std::string_view name) const {
    return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
        return !entry->cancelled && entry->owner == owner && entry->name == name;
    });
}

bool Scheduler::IsPending(OwnerId owner) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const auto& entry) { return !entry->cancelled && entry->owner == owner; });
}

void Scheduler::RunDue(double now) {
    std::vector<std::shared_ptr<Entry>> due;
    for (auto& entry : entries)
        if (!entry->cancelled && entry->due <= now + DueTolerance) due.push_back(entry);
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    for (auto& entry : due) {
        if (entry->cancelled) continue;  // cancelled by an earlier call this frame
        if (entry->interval < 0)
            entry->cancelled = true;
        else
            entry->due = std::max(entry->due + entry->interval, entry->interval == 0 ? now + 1e-9 : 0.0);
        auto call = entry->call;  // the entry may be dropped while it runs
        call();
    }
    DropCancelled();
}

void Scheduler::DropCancelled() {
    std::erase_if(entries, [](const auto& entry) { return entry->cancelled; });
}
