# The browser build: emscripten's compiler makes WebAssembly, each program is a .js and .wasm pair
# with a page of our own beside it, and its files are packed into the page's virtual file system.
#
# The build is offline: it uses emscripten's own system libraries and nothing of its ports.

set(VANTOR_WEB_PAGE_TEMPLATE "${PROJECT_SOURCE_DIR}/platform/web/page.html.in")
# vantor_web_page and vantor_add_game, installed with the package too.
include(VantorGame)

# Compile and link settings of the library, which every program linking it takes on (vantor.pc
# of the installed package names the same).
set(VANTOR_WEB_COMPILE_OPTIONS
  # WebAssembly's 128-bit vectors: the compiler vectorizes loops with them, and the pixel
  # expansion's SSE2 routine compiles onto them.
  -msimd128 -msse2 -mbulk-memory)
set(VANTOR_WEB_LINK_OPTIONS
  # Block fills and copies (clearing a frame, copying rows) as single instructions.
  -mbulk-memory
  -sALLOW_MEMORY_GROWTH=1
  # The program ends as a desktop one does, with its static objects destroyed and its exit code
  # handed to the page.
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  # The page's file system, for the page (and its tests) to read what the program wrote, and
  # its environment, for a page to set the program's settings before it starts.
  -sEXPORTED_RUNTIME_METHODS=FS,ENV)

function(vantor_web_library target)
  target_compile_options(${target} PUBLIC ${VANTOR_WEB_COMPILE_OPTIONS})
  target_link_options(${target} PUBLIC ${VANTOR_WEB_LINK_OPTIONS}
    # The default font of laid-out text, in the program's file system under its desktop name, so
    # that both builds read the same bytes from the same path. An installed package carries its
    # own copy of the font and embeds that.
    "$<BUILD_INTERFACE:SHELL:--embed-file \"${VANTOR_DEFAULT_FONT}@${VANTOR_DEFAULT_FONT}\">"
    "$<INSTALL_INTERFACE:SHELL:--embed-file \"$<INSTALL_PREFIX>/${VANTOR_INSTALLED_FONT}@${VANTOR_DEFAULT_FONT}\">")
endfunction()
