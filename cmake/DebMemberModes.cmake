# Run by CPack once it has made the Debian package (CPACK_POST_BUILD_SCRIPTS,
# cmake/Package.cmake). CPack stores the package's three members
# (debian-binary, control.tar.*, data.tar.*) with the modes that their files
# had in its scratch folder, which the umask of whoever ran cpack decides.
# dpkg-deb stores them as 100644; this writes that mode into each member's
# header, in place.
find_program(NIMBREL_DD dd REQUIRED)
set(mode "100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(READ ${package} magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${package} is not an ar archive: it does not start with !<arch>")
  endif()
  file(SIZE ${package} package_size)
  set(mode_file ${CPACK_TOPLEVEL_DIRECTORY}/ar_member_mode)
  file(WRITE ${mode_file} "${mode}")
  # Each member: a 60-byte header (its mode at byte 40, its size in bytes
  # 48 to 57), then its data, padded to an even length.
  set(offset 8)
  while(offset LESS package_size)
    file(READ ${package} header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 58 2 header_end)
    if(NOT header_end STREQUAL "`\n")
      message(FATAL_ERROR "${package}: the ar member header at byte ${offset} does not end in a backquote "
        "and a newline")
    endif()
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    string(SUBSTRING "${header}" 40 8 member_mode)
    if(NOT member_mode STREQUAL mode)
      math(EXPR mode_offset "${offset} + 40")
      execute_process(COMMAND ${NIMBREL_DD} if=${mode_file} of=${package} bs=1 seek=${mode_offset} count=8
        conv=notrunc status=none COMMAND_ERROR_IS_FATAL ANY)
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
  file(REMOVE ${mode_file})
endforeach()
