# Release files that anyone can make again, bit for bit, from the same commit
# (docs/release.md, "Checking a release"): nothing in them may tell where the tree and
# its build folder lay, nor when, under which time zone, umask or locale it was
# built. Included by both editions, before their targets.

# The time that the release files carry wherever a tool would write the
# clock's: SOURCE_DATE_EPOCH when the environment sets one, else the time of
# the last commit, else (a tree without git, such as an unpacked source
# archive) the date of the changelog's newest entry.
set(NIMBREL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(NIMBREL_SOURCE_DATE_EPOCH STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    # Only this tree's own history: a source archive unpacked inside some
    # other checkout must not take that one's date.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE git_top OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE git_status ERROR_QUIET)
    if(git_status EQUAL 0 AND git_top STREQUAL PROJECT_SOURCE_DIR)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE NIMBREL_SOURCE_DATE_EPOCH
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      # A new commit configures again, so that the build never carries an
      # older commit's time.
      foreach(git_file HEAD logs/HEAD)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${git_file}
          WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE git_path OUTPUT_STRIP_TRAILING_WHITESPACE
          ERROR_QUIET)
        if(EXISTS "${git_path}")
          set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_path}")
        endif()
      endforeach()
    endif()
  endif()
endif()
if(NIMBREL_SOURCE_DATE_EPOCH STREQUAL "")
  set(changelog ${PROJECT_SOURCE_DIR}/tools/install/changelog)
  file(STRINGS ${changelog} changelog_trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- .*>  " "" changelog_date "${changelog_trailer}")
  execute_process(COMMAND date -u -d "${changelog_date}" +%s
    OUTPUT_VARIABLE NIMBREL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NIMBREL_SOURCE_DATE_EPOCH STREQUAL "")
    message(FATAL_ERROR "${changelog}: its first entry has no trailer line with a date that date(1) reads "
      "(\" -- Name <address>  Tue, 15 Dec 2026 12:00:00 +0000\"); set SOURCE_DATE_EPOCH instead")
  endif()
endif()
if(NOT NIMBREL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"${NIMBREL_SOURCE_DATE_EPOCH}\": it must be a count of seconds since "
    "1970-01-01 00:00 UTC, such as `git log -1 --format=%ct` prints")
endif()

# The tools that the build runs itself take the time from the environment:
# Qt's rcc for the resources' modification times, makensis. Custom commands
# run with it.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
  "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${NIMBREL_SOURCE_DATE_EPOCH}")

# The compiler names the source tree "." and the build folder "build" in the
# debugging information, in __FILE__ and in the names it gives lambdas,
# wherever they lie; the build folder after the tree, as it may lie inside it
# and the longer match must win.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
  "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")

# Qt's moc includes a header in the code it writes by a path from its build
# folder (../../../../ui/Unit1.h), which no prefix map names and which runs
# through the tree's own folder when the build folder lies outside it; by
# the path below an include directory (ui/Unit1.h) it is the same anywhere.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)

# A Windows image carries the time it was linked, unless told to write zero
# there (Windows reads nothing from that field).
if(WIN32)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
