add_library(nimbrel_sound STATIC clip_player.cpp)
target_include_directories(nimbrel_sound PUBLIC ${PROJECT_SOURCE_DIR})
