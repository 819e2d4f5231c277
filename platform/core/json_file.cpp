/*
 * Copies a file's bytes unchanged into a string, leaving the string untouched if opening fails.
 */
#include "platform/core/json_file.h"

#include <fstream>
#include <sstream>

namespace sp {

bool ReadTextFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buf;
    buf << in.rdbuf();
    out = buf.str();
    return true;
}

} // namespace sp
