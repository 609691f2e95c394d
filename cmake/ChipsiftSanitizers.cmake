# SPDX-License-Identifier: MIT
# CHIPSIFT_SANITIZERS: build everything with "address,undefined" (ASan and UBSan) or "thread" (TSan);
# empty for none. Qt itself is not instrumented: tests/asan.supp, tests/lsan.supp and tests/tsan.supp
# name what that leaves the sanitizers unable to see (scripts/sanitizer-tests.sh uses them).
set(CHIPSIFT_SANITIZERS "" CACHE STRING "Sanitizers to build with: empty, address,undefined or thread")
set_property(CACHE CHIPSIFT_SANITIZERS PROPERTY STRINGS "" "address,undefined" "thread")

if(CHIPSIFT_SANITIZERS STREQUAL "address,undefined")
  # A fault UBSan finds ends the test as ASan's do, instead of only being printed.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
elseif(CHIPSIFT_SANITIZERS STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT CHIPSIFT_SANITIZERS STREQUAL "")
  message(FATAL_ERROR "CHIPSIFT_SANITIZERS is \"${CHIPSIFT_SANITIZERS}\": use \"\", \"address,undefined\" or \"thread\"")
endif()
