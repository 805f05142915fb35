#pragma once
#include <exception>
#include <string_view>
#include <utility>

class Object;

// The error line for a call that threw: "Update of Canvas/Button (Counter)
// failed: …". `who` may be null for work that belongs to no object.
void ReportFailure(std::string_view step, const Object* who, std::exception_ptr error);

// Runs one call the engine makes into game code (a lifecycle step, a timed
// call, a routine step, a tween completion, a listener, a main-thread task).
// An exception it throws goes no further: one error line names the step, the
// object and its component class, and the frame goes on with the next call.
// A child's game must not close because a parser or a library threw.
template <class Call>
bool Dispatch(std::string_view step, const Object* who, Call&& call) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        ReportFailure(step, who, std::current_exception());
        return false;
    }
}
