# SPDX-License-Identifier: MIT
# The layers, lowest first: each may include and use only itself and the layers before it; cli and
# app are two front ends on the same layers and never use each other.
set(CHIPSIFT_LAYERS platform fileutils settings catalogue dialogs app)
set(CHIPSIFT_CLI_LAYERS platform fileutils settings catalogue cli)
# The layers' folders, also for a project that builds them on its own (fuzz/).
set(CHIPSIFT_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../src)
cmake_path(NORMAL_PATH CHIPSIFT_SOURCE_ROOT)

# chipsift_layer_includes(TARGET LAYER): gives TARGET an include root in which only LAYER and the
# layers below it are visible (links to their src folders), so that the compiler refuses an
# `#include "layer/..."` that goes up or sideways. scripts/check-layers.sh checks the same rule.
function(chipsift_layer_includes target layer)
  set(order ${CHIPSIFT_LAYERS})
  if(layer STREQUAL "cli")
    set(order ${CHIPSIFT_CLI_LAYERS})
  endif()
  list(FIND order ${layer} position)
  if(position EQUAL -1)
    message(FATAL_ERROR "${layer} is no layer")
  endif()
  set(root ${CMAKE_BINARY_DIR}/layer-includes/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(visible IN LISTS order)
    file(CREATE_LINK ${CHIPSIFT_SOURCE_ROOT}/${visible} ${root}/${visible} SYMBOLIC)
    if(visible STREQUAL layer)
      break()
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
