# chipsift_add_test(NAME source... LIBS lib...): one QtTest executable registered with ctest.
# Widget tests run on Qt's offscreen platform, so no display is needed.
function(chipsift_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(CHIPSIFT_WINE_PREFIX)
    # The tests share the run's drive C:, and each one clears what it made there: one at a time.
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix RESOURCE_LOCK wine_drive_c)
  endif()
endfunction()
