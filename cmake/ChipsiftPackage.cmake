# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in the build folder. It holds everything `cmake --install` puts
# under /usr; dpkg-shlibdeps finds its dependencies from the libraries the programs link.
set(CPACK_PACKAGE_NAME chipsift)
set(CPACK_PACKAGE_VENDOR "The Chipsift developers")
# Whoever builds the package is its maintainer: Debian's tools take the name and address from
# DEBFULLNAME and DEBEMAIL, and so does this default.
if(DEFINED ENV{DEBEMAIL})
  set(defaultMaintainer "$ENV{DEBEMAIL}")
  if(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBEMAIL}" MATCHES "<")
    set(defaultMaintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  endif()
else()
  set(defaultMaintainer "The Chipsift developers <chipsift@users.noreply.github.com>")
endif()
set(CHIPSIFT_PACKAGE_MAINTAINER "${defaultMaintainer}" CACHE STRING
    "Maintainer of the Debian package, as name <e-mail>")
# Build folders configured before the default had an address.
if(CHIPSIFT_PACKAGE_MAINTAINER STREQUAL "The Chipsift developers")
  set_property(CACHE CHIPSIFT_PACKAGE_MAINTAINER PROPERTY VALUE "${defaultMaintainer}")
endif()
if(NOT CHIPSIFT_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "CHIPSIFT_PACKAGE_MAINTAINER must read \"name <e-mail>\": ${CHIPSIFT_PACKAGE_MAINTAINER}")
endif()
set(CPACK_PACKAGE_CONTACT "${CHIPSIFT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find the MCUs that offer every chosen compiler library")
set(CPACK_PACKAGE_DESCRIPTION [=[
Chipsift answers one question for users of the MikroElektronika compilers
(mikroPascal PRO, mikroBasic PRO and mikroC PRO for PIC, dsPIC and PIC32) who
run them under Wine: which of the MCUs an installed compiler supports offer
every one of a chosen set of compiler libraries?]=])
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts of the window's look (Tahoma, and metric twins of Courier New and Times New Roman).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, fonts-liberation")
# The compilers whose definition files Chipsift reads run under Wine.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")

# The licence and the release history where Debian keeps them, in its formats: the copyright file in
# the machine-readable format, with the licence text from LICENSE, and a Debian changelog.
set(docDir ${CMAKE_INSTALL_DATADIR}/doc/chipsift)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(FIND "${licence}" "Permission is hereby granted" licenceStart)
string(SUBSTRING "${licence}" ${licenceStart} -1 licence)
string(STRIP "${licence}" licence)
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
file(WRITE ${CMAKE_BINARY_DIR}/debian/copyright "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Chipsift
Source: ${PROJECT_HOMEPAGE_URL}

Files: *
Copyright: 2026 The Chipsift developers
License: MIT

License: MIT
${licence}
")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
chipsift_debian_changelog("${CHIPSIFT_PACKAGE_MAINTAINER}" debianChangelog)
file(WRITE ${CMAKE_BINARY_DIR}/debian/changelog "${debianChangelog}")
execute_process(COMMAND ${GZIP} -9nc ${CMAKE_BINARY_DIR}/debian/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/debian/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${CMAKE_BINARY_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.gz DESTINATION ${docDir})

include(CPack)
