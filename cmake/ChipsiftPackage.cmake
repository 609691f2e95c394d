# The Debian package: `cpack -G DEB` in the build folder. It holds everything `cmake --install` puts
# under /usr; dpkg-shlibdeps finds its dependencies from the libraries the programs link.
set(CPACK_PACKAGE_NAME chipsift)
set(CPACK_PACKAGE_VENDOR "The Chipsift developers")
set(CHIPSIFT_PACKAGE_MAINTAINER "The Chipsift developers" CACHE STRING
    "Maintainer of the Debian package, as name <e-mail>")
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
include(CPack)
