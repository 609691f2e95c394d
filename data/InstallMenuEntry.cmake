# SPDX-License-Identifier: MIT
# Run by `cmake --install` (and by CPack): installs the menu entry with the full path of the launcher
# under the prefix being installed to. Expects MENU_ENTRY_TEMPLATE, MENU_ENTRY_WORK_DIR,
# CHIPSIFT_APP_ID, BINDIR and DATADIR.
foreach(dir BINDIR DATADIR)
  if(NOT IS_ABSOLUTE "${${dir}}")
    set(${dir} "${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
set(launcher "${BINDIR}/chipsift")

# Exec takes a quoted argument: ", `, $ and \ escaped by a backslash, then every backslash doubled
# by the string escapes of the whole file, and % doubled as it starts a field code. TryExec is a
# plain string: only its backslashes are doubled.
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${launcher}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(LAUNCHER_EXEC "\"${quoted}\"")
string(REPLACE "\\" "\\\\" LAUNCHER_TRY_EXEC "${launcher}")

# A work file of this prefix's own, as installs to other prefixes may run at the same time.
string(MD5 install_id "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${MENU_ENTRY_WORK_DIR}/menu-entry-${install_id}/${CHIPSIFT_APP_ID}.desktop")
configure_file("${MENU_ENTRY_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL "${entry}" DESTINATION "${DATADIR}/applications")
