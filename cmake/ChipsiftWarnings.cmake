# SPDX-License-Identifier: MIT
# chipsift_warnings: the compiler warnings and Qt's string-cast guards every target of ours links
# (PRIVATE), so they live in one place. Only options GCC and clang both know, plus GCC's own under
# a GNU check, so the mingw-w64 build takes them as the Linux one does.
option(CHIPSIFT_WARNINGS_AS_ERRORS "Treat compiler warnings as errors (on in CI)" OFF)

add_library(chipsift_warnings INTERFACE)
target_compile_options(chipsift_warnings INTERFACE
  -Wall
  -Wextra
  -Wpedantic
  -Wshadow
  -Wnon-virtual-dtor
  -Woverloaded-virtual
  -Wcast-align
  -Wunused
  -Wnull-dereference
  -Wdouble-promotion
  -Wformat=2
  -Wimplicit-fallthrough
  -Wmisleading-indentation
)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(chipsift_warnings INTERFACE
    -Wduplicated-cond
    -Wduplicated-branches
    -Wlogical-op
  )
endif()
if(CHIPSIFT_WARNINGS_AS_ERRORS)
  target_compile_options(chipsift_warnings INTERFACE -Werror)
endif()

# No implicit QString <-> const char * conversions but from string literals: an encoding is
# always chosen on purpose (QStringLiteral, QLatin1String, fromUtf8, fromLocal8Bit).
target_compile_definitions(chipsift_warnings INTERFACE QT_NO_CAST_TO_ASCII QT_RESTRICTED_CAST_FROM_ASCII)
