# The clip player: its logic, and the output to the desktop's sound server.
find_package(PkgConfig REQUIRED)
pkg_check_modules(NIMBREL_PULSE REQUIRED IMPORTED_TARGET libpulse)

add_library(nimbrel_sound STATIC
  ${CMAKE_CURRENT_LIST_DIR}/clip_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pulse_output.cpp
)
target_include_directories(nimbrel_sound PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(nimbrel_sound
  PUBLIC nimbrel_wave nimbrel_assets
  PRIVATE PkgConfig::NIMBREL_PULSE
)
