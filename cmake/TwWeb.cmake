# The browser build (emscripten; scripts/build-web.sh configures it against the web
# libraries it builds). The game links into tracewild.html/.js/.wasm; the assets come in
# packs that web/pre.js writes under /assets (web/package_web.py makes them).

# The game catches exceptions (bad input never reaches the frame loop): emscripten
# only aborts on a throw unless every object is built with them.
add_compile_options(-fexceptions)
# EM_ASM's JavaScript names its arguments $0, $1...
add_compile_options(-Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)
# Headers the web's C++ library lacks (web/include/coroutine says why).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include)

function(tw_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  set(web ${CMAKE_SOURCE_DIR}/web)
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js"
    # SDL2's helpers (web/library.js says why).
    "SHELL:--js-library ${web}/library.js" "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[tracewild_sdl_helpers]"
    # MINIFY_HTML=0: Debian's emscripten calls its HTML minifier wrongly.
    -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0 -sMINIFY_HTML=0 "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,ccall]"
    -O2)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js
               ${web}/library.js)
  # The static libraries' own needs, which their pkg-config files keep private.
  find_library(TW_WEB_FREETYPE freetype REQUIRED)
  find_library(TW_WEB_ZLIB z REQUIRED)
  find_library(TW_WEB_WEBP webp REQUIRED)
  target_link_libraries(${target} PRIVATE ${TW_WEB_FREETYPE} ${TW_WEB_ZLIB} ${TW_WEB_WEBP})
endfunction()
