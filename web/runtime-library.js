// Runtime functions SDL2's emscripten code calls from its own JavaScript
// (emscripten adds them only for its downloaded SDL2 port).
mergeInto(LibraryManager.library, {
  pimo_sdl_runtime__deps: ["$autoResumeAudioContext", "$dynCall"],
  pimo_sdl_runtime: function () {},
});
