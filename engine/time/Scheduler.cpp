/*
 * Holds timed calls as shared entries and runs the due ones once per RunDue. Cancelling only sets
 * a flag, which the queries and the run loop both check; entries leave the list at the end of
 * RunDue. Calls may therefore add or cancel entries, their own included, while others are running.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

#include "engine/core/Dispatch.h"
#include "engine/time/Clock.h"

void Scheduler::Invoke(OwnerId owner, std::string name, double dueTime, Callback<> call) {
    Add(owner, std::move(name), dueTime, -1, std::move(call));
}

void Scheduler::InvokeRepeating(OwnerId owner, std::string name, double dueTime, double interval, Callback<> call) {
    // Clamped to 0 because a negative interval marks a one-time call: -2 becomes 0 and repeats
    // every frame.
    Add(owner, std::move(name), dueTime, std::max(interval, 0.0), std::move(call));
}

void Scheduler::Add(OwnerId owner, std::string name, double dueTime, double interval, Callback<> call) {
    entries.push_back(
        std::make_shared<Entry>(Entry{owner, std::move(name), dueTime, interval, nextSequence++, std::move(call)}));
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

std::size_t Scheduler::PendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const auto& entry) { return !entry->cancelled; }));
}

void Scheduler::RunDue(double now) {
    // Collected before anything runs, so calls added meanwhile wait, and shared so that entries
    // outlive changes to the list.
    std::vector<std::shared_ptr<Entry>> due;
    for (auto& entry : entries)
        if (!entry->cancelled && Clock::IsDue(now, entry->due)) due.push_back(entry);
    // Equal due times fall back to the order of adding; a repeating entry keeps its first sequence
    // number.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    for (auto& entry : due) {
        if (entry->cancelled) continue;  // cancelled by an earlier call this frame
        // Settled before the call runs: a one-time entry no longer counts as pending inside its
        // own call, and a repeating call that cancels itself stays cancelled. The next time builds
        // on the due time, not on `now`, so lateness does not add up: due 1.0, interval 0.5, run
        // at 1.2 gives 1.5. Interval 0 moves just past `now`.
        if (entry->interval < 0)
            entry->cancelled = true;
        else
            entry->due = std::max(entry->due + entry->interval, entry->interval == 0 ? now + 1e-9 : 0.0);
        if (!entry->call) {  // the object it would run on is gone
            entry->cancelled = true;
            continue;
        }
        auto call = entry->call;  // the entry may be dropped while it runs
        Dispatch("timed call " + entry->name, call.Owner(), call);
    }
    DropCancelled();
}

void Scheduler::DropCancelled() {
    std::erase_if(entries, [](const auto& entry) { return entry->cancelled; });
}
