# The Debian package of the calculator, made by CPack in a built tree:
#   cmake --build build && (cd build && cpack -G DEB)
# writes build/nimbrel_<version>_amd64.deb. It holds what the install rules of
# the component "nimbrel" (tools/install) put under /usr, and nothing else: no
# test, benchmark or developer tool.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nimbrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Nimbrel developers")
set(CPACK_PACKAGE_CONTACT "Nimbrel developers <nimbrel@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://nimbrel.example.org/")
# The first line of the description, then the rest of it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "talking desktop calculator with a painted face")
set(CPACK_PACKAGE_DESCRIPTION
    "Nimbrel is a small desktop calculator: one painted face in a borderless
window, with a nine-character display and a spoken clip for every key. It
adds, subtracts, multiplies and divides. The keys can be clicked or typed,
the display copied and keys pasted; a screen reader names every key, in
English or Arabic.")

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The build tree, the project, the one component it takes, and where under
# the prefix it goes.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};nimbrel;/")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # nimbrel_1.3_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps names the libraries the program links, Qt and the C++
# library among them. It cannot see the sound library, which the program opens
# itself at run time (sound/), nor the two fonts that its captions are
# drawn in: those are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpulse0, fonts-hosny-amiri, fonts-dejavu-core")

# The same package from the same commit, whoever makes it (docs/release.md, "Checking a
# release"): every time in it is the commit's (CPack reads SOURCE_DATE_EPOCH
# when it runs, cmake/Reproducible.cmake has the value), and no mode in it
# comes from the umask: the folders CPack makes for the files are 755, and
# the package's own three members 644, as dpkg-deb stores them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackTime.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @NIMBREL_SOURCE_DATE_EPOCH@)
endif()
]] @ONLY)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebMemberModes.cmake)

include(CPack)
