#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

// One round of a kill test: `work(report)` runs in a child process that
// writes each finished step (an int64) to the pipe `report` and never
// returns; the child is killed `killAfter` after its first report, so most
// kills land in the middle of a step. It dies with the test process too.
struct KilledChild {
    bool started = false;  // a first step was reported within 10 s
    bool killed = false;   // it died of the kill, not by itself
    int status = 0;
    std::int64_t last = -1;  // the last step reported, or the `last` given

    template <class Work>
    static KilledChild Run(Work work, std::chrono::microseconds killAfter, std::int64_t last) {
        KilledChild round;
        round.last = last;
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return round;
        const pid_t child = ::fork();
        if (child < 0) return round;
        if (child == 0) {
            ::close(pipeEnds[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() == 1) ::_exit(3);
            work(pipeEnds[1]);
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        pollfd ready{pipeEnds[0], POLLIN, 0};
        round.started = ::poll(&ready, 1, 10000) == 1;
        if (round.started) std::this_thread::sleep_for(killAfter);
        ::kill(child, SIGKILL);
        ::waitpid(child, &round.status, 0);
        round.killed = WIFSIGNALED(round.status);
        std::int64_t step = 0;
        while (::read(pipeEnds[0], &step, sizeof step) == sizeof step) round.last = step;
        ::close(pipeEnds[0]);
        return round;
    }
};
