# SPDX-License-Identifier: MIT
# Pieces of the Windows build: the icon as PNG pictures and an .ico made from data/chipsift.svg, and
# a version resource (with that icon) for each program.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

set(CHIPSIFT_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(CHIPSIFT_ICON_PNGS)
foreach(size 16 24 32 48 64 128 256)
  set(png ${CHIPSIFT_ICON_DIR}/chipsift-${size}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CHIPSIFT_ICON_DIR}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${PROJECT_SOURCE_DIR}/data/chipsift.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/data/chipsift.svg
    VERBATIM)
  list(APPEND CHIPSIFT_ICON_PNGS ${png})
endforeach()
set_source_files_properties(${CHIPSIFT_ICON_PNGS} PROPERTIES GENERATED TRUE)

# The .ico holds every size up to 48 as a bitmap and the larger ones as PNG, as Windows expects.
set(CHIPSIFT_ICON_ICO ${CHIPSIFT_ICON_DIR}/chipsift.ico)
add_custom_command(
  OUTPUT ${CHIPSIFT_ICON_ICO}
  COMMAND ${ICOTOOL} --create --output ${CHIPSIFT_ICON_ICO}
          ${CHIPSIFT_ICON_DIR}/chipsift-16.png ${CHIPSIFT_ICON_DIR}/chipsift-24.png
          ${CHIPSIFT_ICON_DIR}/chipsift-32.png ${CHIPSIFT_ICON_DIR}/chipsift-48.png
          --raw=${CHIPSIFT_ICON_DIR}/chipsift-256.png
  DEPENDS ${CHIPSIFT_ICON_PNGS}
  VERBATIM)
add_custom_target(chipsift_icon_files DEPENDS ${CHIPSIFT_ICON_PNGS} ${CHIPSIFT_ICON_ICO})

# chipsift_add_version_resource(target name description): the program's icon and version, as
# Explorer shows them in the file's properties.
function(chipsift_add_version_resource target name description)
  set(CHIPSIFT_RC_NAME ${name})
  set(CHIPSIFT_RC_DESCRIPTION ${description})
  set(CHIPSIFT_RC_ICON ${CHIPSIFT_ICON_ICO})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/version.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${CHIPSIFT_ICON_ICO})
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} chipsift_icon_files)
endfunction()

# Cross-built on Linux, the tests run under Wine, in a prefix made once for each ctest run.
if(CMAKE_HOST_UNIX)
  set(CHIPSIFT_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  get_filename_component(CHIPSIFT_QT_DIR ${Qt6_DIR}/../../.. ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${PROJECT_SOURCE_DIR}/tests/windows/wine-test.sh ${CHIPSIFT_WINE_PREFIX} ${CHIPSIFT_QT_DIR})
endif()
