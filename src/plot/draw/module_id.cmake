# Writes OUT, a header that names the build ID of the module MODULE (read with READELF), so
# that the program opens only the module built with it:
#   cmake -DREADELF=... -DMODULE=... -DOUT=... -P module_id.cmake
execute_process(COMMAND ${READELF} -n ${MODULE} OUTPUT_VARIABLE notes RESULT_VARIABLE failed)
string(REGEX MATCH "Build ID: ([0-9a-f]+)" found "${notes}")
if(failed OR NOT found)
  message(FATAL_ERROR "${MODULE} has no build ID (link it with --build-id)")
endif()
set(text "// Made by the build (module_id.cmake): the build ID of the plot module built with the program.\n#pragma once\n#define HELIOVEL_PLOT_MODULE_BUILD_ID \"${CMAKE_MATCH_1}\"\n")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
