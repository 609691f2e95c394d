# SPDX-License-Identifier: MIT
# Run as `cmake -DPAGE=<man page> -P ManSections.cmake` after help2man: help2man knows only a few
# headings of --help (Options, Environment, Files, Examples) as sections of a manual page and makes
# the others sub-sections of the one before; these are sections of their own.
file(READ "${PAGE}" page)
foreach(heading "Commands" "Output" "Exit status")
  string(TOUPPER "${heading}" section)
  string(REPLACE ".SS \"${heading}:\"\n" ".SH \"${section}\"\n" page "${page}")
endforeach()
file(WRITE "${PAGE}" "${page}")
