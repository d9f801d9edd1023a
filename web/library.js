// SDL2's JavaScript calls these emscripten helpers, which the SDL2 port would pull in;
// a library built from source does not, so the game names them as dependencies here.
mergeInto(LibraryManager.library, {
  tracewild_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  tracewild_sdl_helpers: function () {},
});
