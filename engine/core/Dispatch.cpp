/*
 * Turns a caught exception into one line in the error log, naming the step, the object if there is
 * one, and the cause.
 */
#include "engine/core/Dispatch.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace {
// An exception_ptr cannot be inspected directly, so it is rethrown to reach its text.
std::string Reason(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return thrown.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}
}  // namespace

void ReportFailure(std::string_view step, const Object* who, std::exception_ptr error) {
    std::string line(step);
    if (who) line += " of " + who->Describe();
    line += " failed: " + Reason(error);
    Log::Error(line);
}
