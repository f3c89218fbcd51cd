# What every benchmark built outside Vantor's tree sets up first, as a game's project would: C++20,
# a release build unless asked otherwise, the library from find_package(Vantor), Google Benchmark,
# the system's SDL2 for the peers, and VANTOR_SOURCE, Vantor's source tree, for the bench sources
# that are not part of the package.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
find_package(Vantor REQUIRED)
find_package(benchmark REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
if(NOT VANTOR_SOURCE)
  message(FATAL_ERROR "VANTOR_SOURCE must name Vantor's source tree (for its bench sources)")
endif()
