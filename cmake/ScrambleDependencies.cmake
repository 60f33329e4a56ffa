# Every dependency is a Debian package installed by scripts/setup; nothing is downloaded or copied in.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
# Debian's BulletConfig.cmake is broken (relative include path, missing library); module mode works.
find_package(Bullet REQUIRED MODULE)

# Recast/Detour ship neither pkg-config nor CMake files.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
add_library(scramble_recast INTERFACE)
target_include_directories(scramble_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(scramble_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

add_library(scramble_bullet INTERFACE)
target_include_directories(scramble_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(scramble_bullet INTERFACE ${BULLET_LIBRARIES})

if(SCRAMBLE_WINDOWED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  find_package(PNG REQUIRED)
  # Clip export encodes with FFmpeg's libraries (never by running the ffmpeg program).
  pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
endif()

if(SCRAMBLE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(SCRAMBLE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
