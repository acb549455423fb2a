# Cross-compiles for 32-bit Windows with MinGW-w64 (posix threads variant) and
# runs the resulting programs under Wine.
#
#   cmake -S . -B build/windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake
#
# Packages: g++-mingw-w64-i686-posix, binutils-mingw-w64-i686, wine, wine32:i386
# (scripts/install-deps windows).
#
# Options:
#   ZOR_MINGW_STATIC_RUNTIME  OFF  OFF: every executable and DLL uses the MinGW
#                                  runtime DLLs, which ship beside the library
#                                  (libstdc++-6.dll, libgcc_s_dw2-1.dll,
#                                  libwinpthread-1.dll); ZOR_MINGW_RUNTIME_DIRS
#                                  then lists the folders that hold them, and
#                                  ctest puts those on WINEPATH (see
#                                  ZORGoogleTest.cmake).
#                                  ON: libgcc, libstdc++ and winpthread are
#                                  linked statically into every executable and
#                                  DLL, which then need only Windows' own DLLs.
#   CMAKE_PREFIX_PATH              folders of packages built for Windows (an
#                                  install of this project, for a consumer):
#                                  searched as they stand, beside the MinGW tree.
#
# Set on the command line of the first configure; try_compile projects get the
# same choice.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(ZOR_MINGW_TRIPLE i686-w64-mingw32)

find_program(ZOR_MINGW_CC  NAMES ${ZOR_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(ZOR_MINGW_CXX NAMES ${ZOR_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(ZOR_MINGW_RC  NAMES ${ZOR_MINGW_TRIPLE}-windres REQUIRED)
find_program(ZOR_MINGW_OBJDUMP NAMES ${ZOR_MINGW_TRIPLE}-objdump)

set(CMAKE_C_COMPILER   "${ZOR_MINGW_CC}")
set(CMAKE_CXX_COMPILER "${ZOR_MINGW_CXX}")
set(CMAKE_RC_COMPILER  "${ZOR_MINGW_RC}")

# Headers, libraries and CMake packages come only from the MinGW sysroot and the
# folders of CMAKE_PREFIX_PATH; programs (code generators, wine) from the build
# machine. A path below one of the roots is searched as it is, so a Windows
# install given by CMAKE_PREFIX_PATH is found where it lies rather than looked
# for inside the MinGW tree.
set(CMAKE_FIND_ROOT_PATH "/usr/${ZOR_MINGW_TRIPLE}" ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine (add_test, gtest discovery, try_run).
find_program(ZOR_WINE NAMES wine PATHS /usr/bin /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ZOR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${ZOR_WINE}")
else()
  message(WARNING "wine not found: cross-compiled tests cannot run (install wine and wine32:i386)")
endif()

option(ZOR_MINGW_STATIC_RUNTIME "Link libgcc, libstdc++ and winpthread statically" OFF)
# try_compile projects read this file again: give them the same choice.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZOR_MINGW_STATIC_RUNTIME)

if(ZOR_MINGW_STATIC_RUNTIME)
  # -static makes the driver take the static archives of libgcc, libstdc++ and
  # winpthread (which libstdc++ needs for posix threads), and only the objects
  # of them that are used. Forcing the whole winpthread archive in instead would
  # bring its own version resource along, which then displaces the module's.
  set(_zor_rt "-static")
  set(CMAKE_EXE_LINKER_FLAGS_INIT    "${_zor_rt}")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_zor_rt}")
  set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_zor_rt}")
  unset(_zor_rt)
  set(ZOR_MINGW_RUNTIME_DIRS "")
else()
  # Folders of libgcc_s_dw2-1.dll, libstdc++-6.dll and libwinpthread-1.dll.
  execute_process(COMMAND "${ZOR_MINGW_CXX}" -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE _zor_stdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(_zor_gccdir "${_zor_stdcxx}" DIRECTORY)
  set(ZOR_MINGW_RUNTIME_DIRS "${_zor_gccdir}" "/usr/${ZOR_MINGW_TRIPLE}/lib")
  unset(_zor_stdcxx)
  unset(_zor_gccdir)
endif()
