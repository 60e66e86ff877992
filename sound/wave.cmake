# The WAVE reader: plain C++, no toolkit, shared by the clip player and the tests.
add_library(nimbrel_wave STATIC ${CMAKE_CURRENT_LIST_DIR}/wave.cpp)
target_include_directories(nimbrel_wave PUBLIC ${PROJECT_SOURCE_DIR})
