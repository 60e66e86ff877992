# Sanitized copies of the project's libraries, for the few tests that the
# default build also runs under the address and undefined-behaviour
# sanitizers (NIMBREL_SANITIZER_FLAGS).
#
# add_sanitized_copy(<library>) makes <library>_sanitized: the library's own
# sources, include paths, options and code generators (moc, uic) compiled
# again with the sanitizers, linked against the sanitized copies of those of
# its dependencies that already have one. Copy dependencies first.
function(add_sanitized_copy library)
  if(NIMBREL_SANITIZE)  # everything is sanitized already
    add_library(${library}_sanitized ALIAS ${library})
    return()
  endif()
  get_target_property(source_dir ${library} SOURCE_DIR)
  get_target_property(sources ${library} SOURCES)
  # A form (.ui) is left out: uic still finds it next to the source that
  # includes its header, while a form listed here would have every target of
  # this folder claim that header too.
  list(FILTER sources EXCLUDE REGEX "\\.ui$")
  set(absolute_sources)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
    list(APPEND absolute_sources ${source})
  endforeach()

  set(copy ${library}_sanitized)
  add_library(${copy} STATIC ${absolute_sources})
  foreach(property INCLUDE_DIRECTORIES COMPILE_OPTIONS COMPILE_DEFINITIONS INTERFACE_INCLUDE_DIRECTORIES
                   AUTOMOC AUTOUIC AUTORCC)
    get_target_property(value ${library} ${property})
    if(NOT value STREQUAL "value-NOTFOUND")
      set_property(TARGET ${copy} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(dependencies ${library} ${property})
    if(dependencies STREQUAL "dependencies-NOTFOUND")
      continue()
    endif()
    set(copied_dependencies)
    foreach(dependency IN LISTS dependencies)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" name "${dependency}")
      if(TARGET ${name}_sanitized)
        string(REPLACE "${name}" "${name}_sanitized" dependency "${dependency}")
      endif()
      list(APPEND copied_dependencies "${dependency}")
    endforeach()
    set_property(TARGET ${copy} PROPERTY ${property} "${copied_dependencies}")
  endforeach()
  target_compile_options(${copy} PRIVATE ${NIMBREL_SANITIZER_FLAGS})
  target_link_options(${copy} INTERFACE ${NIMBREL_SANITIZER_FLAGS})
endfunction()
