# SPDX-License-Identifier: MIT
# The hardening flags Debian builds its own packages with (dpkg-buildflags, bindnow included), so the
# Debian package made from this build is hardened as they are. The build type keeps its optimisation
# and debug information; a Debug build gets none of them, as fortified functions need optimisation.
# They are flags for Linux's compiler and linker: the Windows build, which makes no Debian package,
# goes without them.
option(CHIPSIFT_DEBIAN_BUILDFLAGS "Compile and link with the hardening flags of dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(CHIPSIFT_DEBIAN_BUILDFLAGS AND DPKG_BUILDFLAGS AND NOT WIN32 AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # The prefix maps name the folder cmake ran in; cmake/ChipsiftReproducible.cmake maps the right ones.
    list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|f(file|debug|macro)-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${flags})
    else()
      add_compile_options(${flags})
    endif()
  endforeach()
endif()
