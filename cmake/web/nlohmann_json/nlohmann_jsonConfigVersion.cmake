# The version is Debian's: reuse its version check.
include(/usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
