# What a Windows build does differently, and what it leaves out.

# windows.h otherwise defines min and max as macros and pulls in most of the system's headers.
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN)

# A Windows build installs into its own prefix, never into the Linux user's home folder.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX ${CMAKE_BINARY_DIR}/install CACHE PATH "Install prefix" FORCE)
endif()

if(NOT BRINDLEWICK_SANITIZE STREQUAL "")
  message(WARNING "Windows build: sanitizers skipped (MinGW GCC has none); building without")
  set(BRINDLEWICK_SANITIZE "" CACHE STRING "" FORCE)
endif()
message(STATUS "Windows build: benchmarks skipped (Debian has no MinGW build of Google Benchmark)")
set(BRINDLEWICK_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)

# The editor's font goes into each module as a resource, and the standalone program's menu,
# dialogs, accelerators and icon into the program, which windres compiles.
enable_language(RC)

# The libraries cross-built static by scripts/build-windows.sh (libsndfile, pixman, cairo, ...),
# one install prefix each. Only these are seen: find_package and find_library look inside them,
# and pkg-config reads their .pc files and never the machine's Linux ones, so that
# pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo) gives PkgConfig::CAIRO as on Linux.
set(BRINDLEWICK_WINDOWS_PREFIXES "" CACHE STRING "Install prefixes of the MinGW builds of our dependencies")
set(pkg_config_dirs "")
foreach(prefix IN LISTS BRINDLEWICK_WINDOWS_PREFIXES)
  if(NOT IS_DIRECTORY "${prefix}")
    message(FATAL_ERROR "Windows build: no dependency installed in ${prefix} (run scripts/build-windows.sh)")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH "${prefix}")
  list(APPEND CMAKE_PREFIX_PATH "${prefix}")
  list(APPEND pkg_config_dirs "${prefix}/lib/pkgconfig")
endforeach()
string(REPLACE ";" ":" pkg_config_dirs "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
# RtAudio and RtMidi for the standalone program: without them it is left out.
find_library(BRINDLEWICK_RTAUDIO_LIBRARY rtaudio)
find_library(BRINDLEWICK_RTMIDI_LIBRARY rtmidi)
if(NOT BRINDLEWICK_RTAUDIO_LIBRARY OR NOT BRINDLEWICK_RTMIDI_LIBRARY)
  message(STATUS "Windows build: standalone program left out (no MinGW build of RtAudio and RtMidi)")
  # For this configure only: a later one that finds them builds the program again.
  set(BRINDLEWICK_APP OFF)
endif()

# A Linux build of the same source, whose modules' output the Windows modules' must equal.
set(BRINDLEWICK_LINUX_BUILD "" CACHE PATH "Folder of a Linux build to compare the Windows modules with")
