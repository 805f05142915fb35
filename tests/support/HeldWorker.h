#pragma once
#include <utility>
#include <vector>

#include "engine/time/BackgroundWorker.h"

// Holds the jobs until the test runs them, so it can act between a job's
// handing over and its result's arrival.
class HeldWorker final : public BackgroundWorker {
public:
    explicit HeldWorker(std::vector<Job>& jobs) : jobs(jobs) {}
    void Run(Job job) override { jobs.push_back(std::move(job)); }

private:
    std::vector<Job>& jobs;
};
