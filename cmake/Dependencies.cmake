# Every library comes from a Debian package; scripts/install-deps installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Bullet REQUIRED)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
# Room servers of one fleet share their directory in Redis; each serves its figures over HTTP.
pkg_check_modules(HIREDIS REQUIRED IMPORTED_TARGET hiredis)
pkg_check_modules(MICROHTTPD REQUIRED IMPORTED_TARGET libmicrohttpd)
# Audio clip files (WAV, OGG Vorbis): lengths and formats for the headless audio device.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

# Recast/Detour ships no CMake config on Debian 12: find the libraries by hand.
find_path(RECAST_INCLUDE_DIR DetourCrowd.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(recast INTERFACE)
target_include_directories(recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast INTERFACE ${DetourCrowd_LIBRARY} ${Detour_LIBRARY} ${Recast_LIBRARY})

add_library(bullet INTERFACE)
target_include_directories(bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bullet INTERFACE ${BULLET_LIBRARIES})

# Models: glTF 2.0 through tinygltf.
find_package(TinyGLTF REQUIRED)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

if(SANDKEEP_DESKTOP)
  find_package(SDL2 REQUIRED)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
endif()

if(SANDKEEP_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(SANDKEEP_BENCH)
  find_package(benchmark REQUIRED)
endif()
