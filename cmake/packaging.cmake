# Packages made by CPack from the install rules: whatever the programs and
# the library install goes in, so a program added with its own install()
# lines comes in without a change here.
#   cpack -G DEB   (Linux build)        a Debian package, installed under /usr
#   cpack -G ZIP   (Windows cross build) the .exe files and README.txt
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()

set(GROOVE_PACKAGE_MAINTAINER "groove maintainers <maintainers@users.noreply.c-seed-08795a80.example>"
  CACHE STRING "The packages' maintainer: a name and an e-mail address")

set(CPACK_PACKAGE_NAME groove)
set(CPACK_PACKAGE_VENDOR "groove maintainers")
set(CPACK_PACKAGE_CONTACT "${GROOVE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Lines as the Debian description shows them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "For the machinist who cuts a U-shaped (full-radius) groove on a lathe"
  "with a round-nosed tool: given the groove radius, the tool diameter and"
  "a step, the programs work out where the tool's centre goes and how deep"
  "each cut is."
  "The package also holds conio, the console value library the programs"
  "are built on: a static library with its header, a CMake package"
  "(conio::conio) and a pkg-config file (conio.pc).")
set(CPACK_PACKAGE_INSTALL_DIRECTORY groove)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GROOVE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The programs' library dependencies (libc, libstdc++) are read from the binaries where the Debian tool for it is present.
find_program(GROOVE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(GROOVE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# ALSA is loaded only when a tone plays: recommended, not required.
if(GROOVE_SOUND_PACKAGE)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${GROOVE_SOUND_PACKAGE}")
endif()

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  # A Windows user reads README.txt, with Windows line ends, at the top of the ZIP.
  configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${PROJECT_BINARY_DIR}/README.txt
    @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
else()
  set(CPACK_GENERATOR DEB)
endif()

include(CPack)
