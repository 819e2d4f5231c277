// Where an installed program finds its scenes and assets: beside itself, by a
// path relative to its own folder (bin/sortplay reads ../share/sortplay), so
// a package or `cmake --install --prefix DIR` runs wherever it is put. A
// program run from its build tree finds nothing there and keeps the folders
// it was built with.
#pragma once

#include <string>

namespace headless {

/// The folder `fromProgram` (relative to the running program's folder) names,
/// when it holds scenes/index.json; empty otherwise, or where the running
/// program's path cannot be known.
std::string InstalledDataRoot(const std::string& fromProgram);

} // namespace headless
