# The game module: every presentation source (GAME_SOURCES) plus the whole of game_logic, built as
# one shared library that the boot entry loads with dlopen. The module links no engine library: its
# engine symbols bind at load time to the one copy inside the executable (which exports them), so
# the app and the module share every engine global (content overlay, clocks, animator, settings).
#
# Tests and tools link the same sources as the static library `game` instead.

eld_all_libs(ELD_LIBS_SO_FAR)
set(GAME_ENGINE_LIBS "")
foreach(lib ${ELD_LIBS_SO_FAR})
  if(lib MATCHES "^engine_")
    list(APPEND GAME_ENGINE_LIBS ${lib})
  endif()
endforeach()

# Compiled once, used by both the static library and the module.
add_library(game_objects OBJECT ${GAME_SOURCES})
target_include_directories(game_objects PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(game_objects PUBLIC game_logic ${GAME_ENGINE_LIBS})
# The start screen shows the version name.
target_compile_definitions(game_objects PRIVATE ELD_VERSION_NAME="${PROJECT_VERSION}")

add_library(game STATIC $<TARGET_OBJECTS:game_objects>)
target_link_libraries(game PUBLIC game_logic ${GAME_ENGINE_LIBS})
eld_register_lib(game)

add_library(eldspire_game MODULE $<TARGET_OBJECTS:game_objects>)
add_dependencies(eldspire_game game_logic)
# game_logic by file, not by target, so its engine dependencies stay out of the module.
target_link_libraries(eldspire_game PRIVATE
  -Wl,--whole-archive $<TARGET_FILE:game_logic> -Wl,--no-whole-archive)
set_target_properties(eldspire_game PROPERTIES
  PREFIX "lib" OUTPUT_NAME "eldspire_game"
  LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/app)
set(ELD_MODULE_FILE "libeldspire_game.so" CACHE INTERNAL "file name of the game module")
set(ELD_GAME_ENGINE_LIBS "${GAME_ENGINE_LIBS}" CACHE INTERNAL "engine libraries the executable carries whole")
