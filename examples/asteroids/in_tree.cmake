# The asteroids game built in this tree, beside the other examples (its CMakeLists.txt builds the
# same sources against an installed Vantor instead): the program, which finds its assets here,
# the page in the browser build, the tool that made the assets, and the game's tests.
set(asteroids_dir "${CMAKE_CURRENT_LIST_DIR}")
file(GLOB asteroids_sources CONFIGURE_DEPENDS "${asteroids_dir}/*.cpp")
file(GLOB asteroids_assets CONFIGURE_DEPENDS "${asteroids_dir}/assets/*")

add_executable(asteroids ${asteroids_sources})
target_link_libraries(asteroids PRIVATE Vantor::vantor)
target_compile_definitions(asteroids PRIVATE ASTEROIDS_ASSETS="${asteroids_dir}/assets")
vantor_warnings(asteroids)

if(EMSCRIPTEN)
  vantor_web_page(asteroids TITLE "Asteroids" ASSETS ${asteroids_assets})
  # The same game built to play its script, for the page test (tests/web): a page has no
  # environment to ask for it.
  add_executable(asteroids_scripted ${asteroids_sources})
  target_link_libraries(asteroids_scripted PRIVATE Vantor::vantor)
  target_compile_definitions(asteroids_scripted PRIVATE ASTEROIDS_SCRIPTED=1)
  vantor_warnings(asteroids_scripted)
  vantor_web_page(asteroids_scripted TITLE "Asteroids, playing itself" ASSETS ${asteroids_assets})
  return()
endif()

# The tool writes its PNGs through libspng, which only the desktop build has.
add_executable(make_asteroids_assets "${PROJECT_SOURCE_DIR}/tools/make_asteroids_assets.cpp"
  "${PROJECT_SOURCE_DIR}/tools/rgba_tiff.cpp")
target_include_directories(make_asteroids_assets PRIVATE "${PROJECT_SOURCE_DIR}")
target_link_libraries(make_asteroids_assets PRIVATE PkgConfig::SPNG)
vantor_warnings(make_asteroids_assets)

if(VANTOR_BUILD_TESTS)
  include("${asteroids_dir}/tests/tests.cmake")
endif()
