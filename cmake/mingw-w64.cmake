# Cross-compiling for Windows x86-64 with MinGW-w64 (posix threads variant).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KZ_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${KZ_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KZ_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KZ_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KZ_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Everything statically linked: the program needs no MinGW DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test executables run under Wine through the project's one Wine script.
get_filename_component(_kz_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_kz_root}/tools/wine.sh --test)
