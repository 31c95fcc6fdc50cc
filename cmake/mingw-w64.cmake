# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads variant).
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# Libraries built for Windows (pugixml, libzip with zlib, GoogleTest) are looked up in
# build/windows-deps/prefix, where scripts/windows-deps installs them, or in the folder
# the environment variable KESTRION_WINDOWS_DEPS names.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

if(DEFINED ENV{KESTRION_WINDOWS_DEPS})
  set(KESTRION_WINDOWS_DEPS "$ENV{KESTRION_WINDOWS_DEPS}")
else()
  get_filename_component(KESTRION_WINDOWS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps/prefix"
                         ABSOLUTE)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} "${KESTRION_WINDOWS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs carry their C and C++ runtimes, so they run from any folder (and under Wine)
# without DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs and the tools the build runs go through Wine.
find_program(KESTRION_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(KESTRION_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${KESTRION_WINE}")
endif()
