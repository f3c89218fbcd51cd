# The browser build: emscripten's compiler makes WebAssembly, each program is a .js and .wasm pair
# with a page of our own beside it, and its files are packed into the page's virtual file system.
#
# The build is offline: it uses emscripten's own system libraries and nothing of its ports.

set(VANTOR_WEB_PAGE_TEMPLATE "${PROJECT_SOURCE_DIR}/platform/web/page.html.in")

# Compile and link settings of the library, which every program linking it takes on.
function(vantor_web_library target)
  # WebAssembly's 128-bit vectors: the compiler vectorizes loops with them, and the pixel
  # expansion's SSE2 routine compiles onto them.
  target_compile_options(${target} PUBLIC -msimd128 -msse2 -mbulk-memory)
  target_link_options(${target} PUBLIC
    # Block fills and copies (clearing a frame, copying rows) as single instructions.
    -mbulk-memory
    -sALLOW_MEMORY_GROWTH=1
    # The program ends as a desktop one does, with its static objects destroyed and its exit code
    # handed to the page.
    -sEXIT_RUNTIME=1
    -sENVIRONMENT=web
    # The page's file system, for the page (and its tests) to read what the program wrote.
    -sEXPORTED_RUNTIME_METHODS=FS
    # The default font of laid-out text, in the program's file system under its desktop name, so
    # that both builds read the same bytes from the same path.
    "SHELL:--embed-file \"${VANTOR_DEFAULT_FONT}@${VANTOR_DEFAULT_FONT}\"")
endfunction()

# vantor_web_page(TARGET [TITLE text] [ASSETS file...])
# Makes TARGET a page: TARGET.js and TARGET.wasm, TARGET.data holding the ASSETS (each at the
# root of the virtual file system, by its file name, the program's working directory), and
# TARGET.html, our page that shows it.
function(vantor_web_page target)
  cmake_parse_arguments(ARG "" "TITLE" "ASSETS" ${ARGN})
  if(NOT ARG_TITLE)
    set(ARG_TITLE "${target}")
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  foreach(asset IN LISTS ARG_ASSETS)
    get_filename_component(asset_name "${asset}" NAME)
    target_link_options(${target} PRIVATE "SHELL:--preload-file \"${asset}@/${asset_name}\"")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${asset}")
  endforeach()
  set(VANTOR_PAGE_TITLE "${ARG_TITLE}")
  set(VANTOR_PAGE_SCRIPT "${target}.js")
  configure_file("${VANTOR_WEB_PAGE_TEMPLATE}" "${CMAKE_CURRENT_BINARY_DIR}/${target}.html" @ONLY)
endfunction()
