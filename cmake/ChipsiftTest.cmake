# SPDX-License-Identifier: MIT
# chipsift_add_test(NAME SOURCES source... LIBS lib... [LINUX_ONLY reason]): one QtTest executable
# registered with ctest (chipsift_add_test_run registers more runs of it). Widget tests run on Qt's
# offscreen platform, so no display is needed. A test that belongs to Linux, or does not yet pass for
# the Windows build under Wine, says why with LINUX_ONLY and is left out of the Windows build.
function(chipsift_add_test name)
  cmake_parse_arguments(ARG "" "LINUX_ONLY" "SOURCES;LIBS" ${ARGN})
  if(WIN32 AND ARG_LINUX_ONLY)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS} chipsift_warnings)
  chipsift_add_test_run(${name} ${name})
endfunction()

# chipsift_add_test_run(RUN PROGRAM [VARIABLE=VALUE...]): one more ctest run of a test program made
# by chipsift_add_test, with more environment variables.
function(chipsift_add_test_run run program)
  add_test(NAME ${run} COMMAND ${program})
  set_tests_properties(${run} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARGN}")
  if(CHIPSIFT_WINE_PREFIX)
    # The tests share the run's drive C:, and each one clears what it made there: one at a time.
    set_tests_properties(${run} PROPERTIES FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_drive_c)
  endif()
endfunction()
