# The clip player: its logic, and the output to the desktop's sound server.
# The server's client library is opened at the first clip, not linked: only
# its headers are used here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(NIMBREL_PULSE REQUIRED libpulse)

add_library(nimbrel_sound STATIC
  ${CMAKE_CURRENT_LIST_DIR}/clip_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pulse_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pulse_output.cpp
)
target_include_directories(nimbrel_sound PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(nimbrel_sound SYSTEM PRIVATE ${NIMBREL_PULSE_INCLUDE_DIRS})
target_compile_options(nimbrel_sound PRIVATE ${NIMBREL_PULSE_CFLAGS_OTHER})
target_link_libraries(nimbrel_sound
  PUBLIC nimbrel_wave nimbrel_assets
  PRIVATE ${CMAKE_DL_LIBS} Threads::Threads
)
