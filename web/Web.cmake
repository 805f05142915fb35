# The browser build, included by the top-level CMakeLists under emscripten.
# PIMO_WEB_LIBS is the prefix tools/web/build-libs.sh filled: the C
# libraries built from Debian's sources, and the JSON headers beside them.
set(PIMO_WEB_LIBS "" CACHE PATH "The web libraries' prefix (include/, lib/)")
if(NOT EXISTS "${PIMO_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "PIMO_WEB_LIBS must name the prefix of the web libraries (tools/web.sh builds it)")
endif()
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
# Headers the desktop finds in /usr/include (the JSON library) are here.
include_directories(SYSTEM ${PIMO_WEB_LIBS}/include)

# Catching at the dispatch points needs exceptions that really unwind.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its clang has only the experimental coroutines (engine/compat/Coroutine.h)
# and warns that they go away in its next version.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Its clang-14 also warns of typeid on a dereferenced pointer, which is the point there.
add_compile_options(-Wno-potentially-evaluated-expression)

function(pimo_web_library name)
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${PIMO_WEB_LIBS}/include ${PIMO_WEB_LIBS}/include/SDL2)
  foreach(lib ${ARGN})
    target_link_libraries(${name} INTERFACE ${PIMO_WEB_LIBS}/lib/lib${lib}.a)
  endforeach()
endfunction()
pimo_web_library(pimo_web_sdl SDL2_ttf SDL2_mixer SDL2_image freetype vorbis ogg SDL2 png z)
add_library(PkgConfig::SDL2 ALIAS pimo_web_sdl)
pimo_web_library(pimo_web_png png z)
add_library(PkgConfig::PNG ALIAS pimo_web_png)
pimo_web_library(pimo_web_sqlite sqlite3)
add_library(PkgConfig::SQLITE3 ALIAS pimo_web_sqlite)
pimo_web_library(pimo_web_vorbis vorbis ogg)
add_library(PkgConfig::VORBISFILE ALIAS pimo_web_vorbis)
pimo_web_library(pimo_web_json)
add_library(nlohmann_json::nlohmann_json ALIAS pimo_web_json)
# No threads in the page: nothing to link for them.
add_library(pimo_web_threads INTERFACE)
add_library(Threads::Threads ALIAS pimo_web_threads)

# The desktop's platform edge, replaced by engine/web: the video module's
# loader, the HTTP module's worker, the desktop's address opener.
set(PIMO_WEB_REPLACES "/engine/(video/VideoCodecModule|backend/HttpWorkerModule|app/UrlLaunch)\\.cpp$")

# The page: the game's executable as pimo.js and pimo.wasm, linked with the
# browser's side of the platform edge. The data packages and the page's own
# files are laid out by tools/web.sh.
function(pimo_web_page)
  file(GLOB engine_web CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/web/*.cpp)
  target_sources(engine_video PRIVATE ${CMAKE_SOURCE_DIR}/engine/web/BrowserVideo.cpp)
  target_sources(engine_backend PRIVATE ${CMAKE_SOURCE_DIR}/engine/web/FetchHttpWorker.cpp
                                        ${CMAKE_SOURCE_DIR}/engine/backend/HttpHeaders.cpp)
  target_sources(engine_app PRIVATE ${CMAKE_SOURCE_DIR}/engine/web/BrowserUrlLaunch.cpp)
  file(GLOB app_web CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
  add_executable(pimo ${app_web})
  target_link_libraries(pimo PRIVATE pimo_app)
  set_target_properties(pimo PROPERTIES SUFFIX ".js")
  target_link_options(pimo PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1
    -sEXPORTED_RUNTIME_METHODS=FS,ENV,UTF8ToString,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXIT_RUNTIME=0
    --js-library ${CMAKE_SOURCE_DIR}/web/runtime-library.js -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=pimo_sdl_runtime)
  set_property(TARGET pimo APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/runtime-library.js)
endfunction()
