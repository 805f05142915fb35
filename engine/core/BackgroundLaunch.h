#pragma once
#include <future>

// How work that must not hold up a frame is started with std::async: on a
// thread of its own, except in the web page, which has no threads; there it
// is deferred and runs in the frame that takes its result.
inline constexpr std::launch BackgroundLaunch =
#ifdef __EMSCRIPTEN__
    std::launch::deferred;
#else
    std::launch::async;
#endif
