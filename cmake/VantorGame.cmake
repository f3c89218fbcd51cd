# Making a game's program: vantor_add_game, the same call for the desktop and the browser build,
# and vantor_web_page, which turns a program of the browser build into a page. Installed with
# both packages beside VantorConfig.cmake, and used in this tree as well.
include_guard(GLOBAL)

# The page template: the one installed beside this file, unless the including project named its
# own first (this tree names its source). Kept as a global property so that a game calling these
# functions from any of its folders finds it.
get_property(_vantor_page_template GLOBAL PROPERTY VANTOR_WEB_PAGE_TEMPLATE)
if(NOT _vantor_page_template)
  if(DEFINED VANTOR_WEB_PAGE_TEMPLATE)
    set(_vantor_page_template "${VANTOR_WEB_PAGE_TEMPLATE}")
  else()
    set(_vantor_page_template "${CMAKE_CURRENT_LIST_DIR}/vantor_page.html.in")
  endif()
  set_property(GLOBAL PROPERTY VANTOR_WEB_PAGE_TEMPLATE "${_vantor_page_template}")
endif()
unset(_vantor_page_template)

# vantor_web_page(TARGET [TITLE text] [ASSETS file...] [ASSET_FOLDER folder])
# Makes TARGET a page: TARGET.js and TARGET.wasm, TARGET.data holding the ASSETS (each at the
# root of the virtual file system, by its file name, the program's working directory) and the
# files of ASSET_FOLDER (at the same root, under their paths within the folder), and TARGET.html,
# our page that shows it.
function(vantor_web_page target)
  cmake_parse_arguments(ARG "" "TITLE;ASSET_FOLDER" "ASSETS" ${ARGN})
  if(NOT ARG_TITLE)
    set(ARG_TITLE "${target}")
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  foreach(asset IN LISTS ARG_ASSETS)
    get_filename_component(asset_name "${asset}" NAME)
    target_link_options(${target} PRIVATE "SHELL:--preload-file \"${asset}@/${asset_name}\"")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${asset}")
  endforeach()
  if(ARG_ASSET_FOLDER)
    get_filename_component(folder "${ARG_ASSET_FOLDER}" ABSOLUTE)
    # The packer takes the folder whole; the page is made again when one of its files changes, or
    # when a file is added or removed (the list is looked at again on every build).
    file(GLOB_RECURSE folder_files CONFIGURE_DEPENDS "${folder}/*")
    if(folder_files)
      target_link_options(${target} PRIVATE "SHELL:--preload-file \"${folder}@/\"")
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${folder_files})
    endif()
  endif()
  get_property(template GLOBAL PROPERTY VANTOR_WEB_PAGE_TEMPLATE)
  set(VANTOR_PAGE_TITLE "${ARG_TITLE}")
  set(VANTOR_PAGE_SCRIPT "${target}.js")
  configure_file("${template}" "${CMAKE_CURRENT_BINARY_DIR}/${target}.html" @ONLY)
endfunction()

# vantor_add_game(NAME SOURCES file... [ASSETS folder] [TITLE text])
# The game's program, linked with Vantor::vantor. On the desktop it is NAME, with the files of
# the ASSETS folder copied beside it (under their paths within the folder), so that it finds them
# when run from its own folder. In the browser build it is the page NAME.html with NAME.js,
# NAME.wasm and NAME.data, the ASSETS folder's files packed at the program's working directory:
# the game opens the same names in both.
function(vantor_add_game name)
  cmake_parse_arguments(ARG "" "ASSETS;TITLE" "SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "vantor_add_game(${name}): no SOURCES given")
  endif()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vantor_add_game(${name}): unknown arguments '${ARG_UNPARSED_ARGUMENTS}' "
                        "(it takes SOURCES file..., ASSETS folder and TITLE text)")
  endif()
  set(folder "")
  if(DEFINED ARG_ASSETS)
    get_filename_component(folder "${ARG_ASSETS}" ABSOLUTE)
    if(NOT IS_DIRECTORY "${folder}")
      message(FATAL_ERROR "vantor_add_game(${name}): ASSETS ${ARG_ASSETS} is not a folder")
    endif()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Vantor::vantor)
  if(EMSCRIPTEN)
    if(NOT ARG_TITLE)
      set(ARG_TITLE "${name}")
    endif()
    vantor_web_page(${name} TITLE "${ARG_TITLE}" ASSET_FOLDER "${folder}")
    return()
  endif()
  if(NOT folder)
    return()
  endif()
  # Copied after each link; a changed or added file links the program again (the list is looked at
  # again on every build), so the copies never lag behind the folder.
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${folder}/*")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${files})
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -E copy_directory "${folder}" "$<TARGET_FILE_DIR:${name}>"
    COMMENT "Copying the files of ${ARG_ASSETS} beside ${name}"
    VERBATIM)
endfunction()
