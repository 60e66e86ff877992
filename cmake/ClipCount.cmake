# How many clips the program names (kClipCount in sound/clip_id.h), into the
# variable `out`; the directory that asks is configured again when the
# header changes. Both editions carry clips 1 to that number.
function(nimbrel_clip_count out)
  set(header ${PROJECT_SOURCE_DIR}/sound/clip_id.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  file(STRINGS ${header} line REGEX "kClipCount = [0-9]+")
  if(NOT line MATCHES "kClipCount = ([0-9]+)")
    message(FATAL_ERROR "no kClipCount in ${header}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
