# SPDX-License-Identifier: MIT
# Two builds of one commit in different folders give the same programs: the source and build folders'
# names are mapped out of the debug information, __FILE__ and assertions. GCC tries the map given last
# first, so the build folder, often inside the source folder, comes after it.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
                    "$<$<COMPILE_LANGUAGE:CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=.>")
