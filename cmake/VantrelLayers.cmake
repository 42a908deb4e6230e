# The game's sources by layer, relative to the source tree, and the static
# libraries built from them. The main build (CMakeLists.txt) and the fuzz
# build (fuzz/CMakeLists.txt) both include this file, so a source is listed
# once. Each library links only the layers below it, so linking proves the
# split: the simulation builds and links without GL and without SDL.
#
#   base     small utilities (randomExcluding, pointDistance, StepSource) and
#            how files are saved whole and read (engine/savefile.h, with its
#            POSIX and Windows system calls)
#   sim      the world's simulation: blocks, the level file and index, the
#            mode's level record, the collision, the craft step, the pieces
#            the modes share around it, and the ghost file and replay
#   engine   start-up, frame loop, screen table, video, textures, the glow,
#            text, sound, settings, options and console (SDL, SDL_image,
#            SDL_mixer, GL); also the rounded-geometry tables that the video
#            set-up builds
#   draw     the world's drawing: blocks, shadows, markers, the craft, and the
#            scene pieces the modes share
#   modes    the title menu, the map list, the game modes and their screens
#   program  the program's wiring: the screens of the screen table

if(WIN32)
  set(VANTREL_SAVE_SOURCES engine/savefile_win32.cpp)
else()
  set(VANTREL_SAVE_SOURCES engine/savefile_posix.cpp)
endif()

set(VANTREL_BASE_SOURCES
  engine/utility.cpp
  engine/savefile.cpp
  ${VANTREL_SAVE_SOURCES})

set(VANTREL_SIM_SOURCES
  world/block.cpp
  world/level.cpp
  world/modelevel.cpp
  world/craft.cpp
  world/craftstep.cpp
  world/modepieces.cpp
  singleplayer/ghost.cpp)

# The platform layer of the engine (folder listing, GL entry points, image
# loading), and the PNG reader that the Windows one loads images with (built
# everywhere, so that it is tested against SDL_image).
if(WIN32)
  set(VANTREL_PLATFORM_SOURCES engine/platform_win32.cpp engine/pngimage.cpp)
else()
  set(VANTREL_PLATFORM_SOURCES engine/platform_posix.cpp engine/pngimage.cpp)
endif()

set(VANTREL_ENGINE_SOURCES
  engine/console.cpp
  engine/draw2d.cpp
  engine/framework.cpp
  engine/game.cpp
  engine/glow.cpp
  engine/options.cpp
  engine/settings.cpp
  engine/sound.cpp
  engine/text.cpp
  engine/textures.cpp
  engine/video.cpp
  engine/roundtables.cpp
  ${VANTREL_PLATFORM_SOURCES})

set(VANTREL_DRAW_SOURCES
  world/blockdraw.cpp
  world/round.cpp
  world/craftmodel.cpp
  world/markers.cpp
  world/scenedraw.cpp
  world/shadow.cpp
  world/shadowcull.cpp
  world/shadowpass.cpp)

set(VANTREL_MODES_SOURCES
  singleplayer/levelend.cpp
  singleplayer/mapsel.cpp
  singleplayer/menu.cpp
  singleplayer/records.cpp
  singleplayer/campaignlists.cpp
  singleplayer/ball_rules.cpp
  singleplayer/opponents.cpp
  singleplayer/opponents_draw.cpp
  singleplayer/opponents_rules.cpp
  singleplayer/rival_route.cpp
  singleplayer/single.cpp
  singleplayer/single_draw.cpp
  singleplayer/single_rules.cpp
  singleplayer/singleplcsel.cpp
  singleplayer/singleplsel.cpp
  singleplayer/timeattack.cpp
  singleplayer/timeattack_draw.cpp
  singleplayer/timeattack_rules.cpp
  twoplayer/castlem.cpp
  twoplayer/castlem_draw.cpp
  twoplayer/castlem_rules.cpp
  twoplayer/castlemend.cpp
  twoplayer/castlemend_rules.cpp
  twoplayer/modeselm.cpp
  twoplayer/modeselm_draw.cpp
  twoplayer/multiplayer_ini.cpp
  twoplayer/raceend.cpp
  twoplayer/raceend_rules.cpp
  twoplayer/racem.cpp
  twoplayer/racem_draw.cpp
  twoplayer/racem_rules.cpp
  twoplayer/resultscreen.cpp
  twoplayer/splitscreen.cpp
  editor/leveled.cpp
  editor/leveled_draw.cpp
  editor/leveled_rules.cpp
  editor/leveled_camera.cpp
  editor/leveled_dialogs.cpp
  editor/leveled_files.cpp
  editor/leveled_tools.cpp)

set(VANTREL_PROGRAM_SOURCES
  program/screens.cpp)

set(VANTREL_LAYERS base sim engine draw modes program)

# vantrel_add_layers(<prefix> <root> [OPTIONS <compile option>...])
# Creates <prefix>_base, <prefix>_sim, ... <prefix>_program from the sources
# under <root>, each compiled with the options. The caller has found
# PkgConfig::SDL (sdl, SDL_image, SDL_mixer) and OpenGL.
function(vantrel_add_layers prefix root)
  cmake_parse_arguments(ARG "" "" "OPTIONS" ${ARGN})
  foreach(layer ${VANTREL_LAYERS})
    string(TOUPPER ${layer} name)
    list(TRANSFORM VANTREL_${name}_SOURCES PREPEND ${root}/ OUTPUT_VARIABLE sources)
    add_library(${prefix}_${layer} STATIC ${sources})
    target_include_directories(${prefix}_${layer} PUBLIC ${root})
    target_compile_options(${prefix}_${layer} PRIVATE ${ARG_OPTIONS})
  endforeach()
  target_link_libraries(${prefix}_sim PUBLIC ${prefix}_base)
  if(WIN32)
    # No libm and no GLX on Windows.
    target_link_libraries(${prefix}_engine PUBLIC ${prefix}_base PkgConfig::SDL OpenGL::GL OpenGL::GLU)
  else()
    target_link_libraries(${prefix}_base PUBLIC m)
    target_link_libraries(${prefix}_engine PUBLIC ${prefix}_base PkgConfig::SDL OpenGL::GL OpenGL::GLU OpenGL::GLX)
  endif()
  target_link_libraries(${prefix}_draw PUBLIC ${prefix}_sim ${prefix}_engine)
  target_link_libraries(${prefix}_modes PUBLIC ${prefix}_draw)
  target_link_libraries(${prefix}_program PUBLIC ${prefix}_modes)
endfunction()
