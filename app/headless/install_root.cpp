/*
 * Resolves the data folder from the running program's link in /proc and accepts it only if the
 * scene index is there; any failure, or another platform, gives an empty string.
 */
#include "app/headless/install_root.h"

#include <filesystem>
#include <system_error>

namespace headless {

std::string InstalledDataRoot(const std::string& fromProgram) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    namespace fs = std::filesystem;
    if (fromProgram.empty()) return {};
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return {};
    // weakly_canonical resolves ".." even if the folder is missing, so the index test decides.
    const fs::path root = fs::weakly_canonical(program.parent_path() / fromProgram, ec);
    if (ec || !fs::is_regular_file(root / "scenes" / "index.json", ec)) return {};
    return root.string();
#else
    (void)fromProgram;
    return {};
#endif
}

} // namespace headless
