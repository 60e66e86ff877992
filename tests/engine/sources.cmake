# The engine's GoogleTest suites, shared by the Linux build (tests/engine) and
# the Windows build (tests/windows), so both editions run the same cases.
set(engine_test_sources
  ${CMAKE_CURRENT_LIST_DIR}/calculator_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conversion_property_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display_fit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errors_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exact_decimal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/examples_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_to_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/quotient_property_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_to_number_test.cpp
)
