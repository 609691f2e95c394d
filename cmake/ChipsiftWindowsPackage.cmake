# SPDX-License-Identifier: MIT
# The Windows packages, `cpack` in the build folder: an NSIS installer for one user (no
# administrator rights) and a portable ZIP of the same folder. The folder holds the two programs,
# Qt's DLLs and plugins, the mingw runtime, and Qt's licence with where its source is.
set(qtBin ${CHIPSIFT_QT_DIR}/bin)
set(qtPlugins ${CHIPSIFT_QT_DIR}/plugins)
install(FILES
  ${qtBin}/Qt6Core.dll ${qtBin}/Qt6Gui.dll ${qtBin}/Qt6Widgets.dll ${qtBin}/Qt6PrintSupport.dll
  ${qtBin}/libstdc++-6.dll ${qtBin}/libgcc_s_seh-1.dll ${qtBin}/libwinpthread-1.dll
  DESTINATION .)
install(FILES ${qtPlugins}/platforms/qwindows.dll DESTINATION platforms)
install(FILES ${qtPlugins}/styles/qwindowsvistastyle.dll DESTINATION styles)
install(FILES ${qtPlugins}/imageformats/qico.dll DESTINATION imageformats)
# Qt is under the LGPL-3.0, which builds on the GPL-3.0; both texts go with it.
install(FILES /usr/share/common-licenses/LGPL-3 RENAME LGPL-3.0.txt DESTINATION licenses/Qt)
install(FILES /usr/share/common-licenses/GPL-3 RENAME GPL-3.0.txt DESTINATION licenses/Qt)
install(FILES ${PROJECT_SOURCE_DIR}/data/windows/Qt-source.txt DESTINATION licenses/Qt)

set(CPACK_PACKAGE_NAME Chipsift)
set(CPACK_PACKAGE_VENDOR "The Chipsift developers")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Chipsift)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Chipsift)
set(CPACK_PACKAGE_FILE_NAME Chipsift-${PROJECT_VERSION}-windows-x64)
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_STRIP_FILES ON)
# The ZIP unpacks to one folder, named as the ZIP is, that runs where it is put.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_ARCHIVE_FILE_NAME Chipsift-${PROJECT_VERSION}-windows-x64)

# Our own template (cmake/windows/NSIS.template.in): CMake's asks for administrator rights.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/windows)
set(CPACK_NSIS_PACKAGE_NAME "Chipsift ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME Chipsift)
set(CPACK_NSIS_INSTALLED_ICON_NAME Chipsift.exe)
set(CPACK_NSIS_MUI_ICON ${CHIPSIFT_ICON_ICO})
set(CPACK_NSIS_MUI_UNIICON ${CHIPSIFT_ICON_ICO})
set(CPACK_NSIS_URL_INFO_ABOUT "${PROJECT_HOMEPAGE_URL}")
include(CPack)
