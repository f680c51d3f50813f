# Cross-builds the station for 64-bit Windows with MinGW-w64 on Linux. The compiler runtime
# is linked in statically so each .exe runs on a bare Windows or under Wine.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-compilers.cmake)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Windows 7 and later, the oldest the line PCs run.
add_compile_definitions(_WIN32_WINNT=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)

# Test programs run under Wine when this machine has it (Debian keeps wine64 off PATH).
find_program(STATION_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(STATION_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${STATION_WINE64})
endif()
