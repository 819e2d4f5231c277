# nlohmann-json for the web build. Debian's own package config points at
# /usr/include, which must never reach emscripten's include path (it would
# pull in glibc's headers over emscripten's libc). This config offers the same
# target, with an include folder that holds nothing but the nlohmann headers.
include(FindPackageHandleStandardArgs)
set(nlohmann_json_CONFIG ${CMAKE_CURRENT_LIST_FILE})
find_package_handle_standard_args(nlohmann_json CONFIG_MODE)

if(NOT TARGET nlohmann_json::nlohmann_json)
  set(_sp_json_headers /usr/include/nlohmann)
  if(NOT EXISTS ${_sp_json_headers}/json.hpp)
    message(FATAL_ERROR "nlohmann-json headers not found in ${_sp_json_headers} (apt-get install nlohmann-json3-dev)")
  endif()
  set(_sp_json_include ${CMAKE_BINARY_DIR}/web-include)
  file(MAKE_DIRECTORY ${_sp_json_include})
  if(NOT EXISTS ${_sp_json_include}/nlohmann)
    file(CREATE_LINK ${_sp_json_headers} ${_sp_json_include}/nlohmann SYMBOLIC)
  endif()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_sp_json_include})
endif()
