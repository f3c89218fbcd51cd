# The asteroids game's tests (included by ../in_tree.cmake in the desktop build).

# It plays itself headless: the rules followed shot by shot, three ships lost, the end screen, the
# frames' hashes and the screenshot's pixels.
add_test(NAME asteroids_plays_itself
  COMMAND bash "${asteroids_dir}/tests/script_check.sh" $<TARGET_FILE:asteroids> "${CMAKE_CURRENT_BINARY_DIR}/asteroids-script")
set_tests_properties(asteroids_plays_itself PROPERTIES LABELS e2e TIMEOUT 90
  PASS_REGULAR_EXPRESSION "asteroids-script-check: all checks passed")

# The committed session of that scripted run replays, unpaced, with every frame as recorded
# (made again by tools/remake-asteroids-session.sh when what the game draws changes).
add_test(NAME asteroids_session_replays
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASTEROIDS_SCRIPT=1
          VANTOR_REPLAY=${asteroids_dir}/sessions/scripted.vrec VANTOR_REPLAY_SPEED=max
          bash ${PROJECT_SOURCE_DIR}/tests/support/expect_line.sh 0 "^replay: 1326 frames replayed, all matched" --
          timeout -k 5 60 $<TARGET_FILE:asteroids>
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(asteroids_session_replays PROPERTIES LABELS e2e TIMEOUT 90)

# Its sprites and sounds are what tools/make_asteroids_assets.cpp makes.
add_test(NAME asteroids_assets_are_made_by_the_tool
  COMMAND bash -c "out=$(mktemp -d) && trap 'rm -rf \"$out\"' EXIT && '$<TARGET_FILE:make_asteroids_assets>' \"$out\" && diff -r \"$out\" '${asteroids_dir}/assets'")
set_tests_properties(asteroids_assets_are_made_by_the_tool PROPERTIES LABELS e2e TIMEOUT 60)
