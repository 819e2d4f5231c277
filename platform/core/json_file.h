// Reading a JSON data file with one clear message on failure.
#pragma once

#include "platform/core/data_file.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace sp {

/// A fault in data the game reads: one line naming the file (and the JSON
/// path), control characters shown escaped.
struct LoadError : std::runtime_error {
    explicit LoadError(const std::string& what) : std::runtime_error(Printable(what)) {}
};

/// Objects nest at most this deep (children in children, from the file's root objects).
inline constexpr int kMaxObjectDepth = 64;
/// Arrays and objects nest at most this deep inside one field's value.
inline constexpr int kMaxValueDepth = 32;
/// No data file nests deeper: a scene of kMaxObjectDepth objects holding a
/// field kMaxValueDepth deep. Checked while the file is parsed, before its
/// tree grows past it (the tree is walked recursively, when copied).
inline constexpr int kMaxJsonDepth = 2 * kMaxObjectDepth + kMaxValueDepth + 4;

/// Parses `text` no deeper than kMaxJsonDepth; on failure empty `fault` says
/// what is wrong (with the JSON path where nesting went too deep).
nlohmann::json ParseJsonText(const std::string& text, std::string& fault);

/// Reads `folder`/`rel` (see ReadFileIn) and parses it; throws E with
/// "`shown`: cannot open the file", "`shown`: not valid JSON (...)", "`shown`:
/// /path: nested deeper than ...", where `shown` is the name to print for the file.
template <class E = LoadError>
nlohmann::json ReadJsonFile(const std::string& folder, const std::string& rel, FileKind kind,
                            const std::string& shown) {
    std::string text;
    if (FileFault f = ReadFileIn(folder, rel, kind, text)) throw E(shown + ": " + f.what);
    std::string fault;
    nlohmann::json j = ParseJsonText(text, fault);
    if (!fault.empty()) throw E(shown + ": " + fault);
    return j;
}

/// The same for a file given by its whole path: held to its own folder.
template <class E = LoadError> nlohmann::json ReadJsonFileAt(const std::string& path, FileKind kind) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ReadJsonFile<E>("", path, kind, path);
    return ReadJsonFile<E>(path.substr(0, slash), path.substr(slash + 1), kind, path);
}

/// A JSON number a float holds (no infinity from 1e39).
inline bool IsFloat(const nlohmann::json& v) {
    return v.is_number() && std::abs(v.get<double>()) <= double(FLT_MAX);
}

/// A JSON integer that fits an int: data files refuse 2147483648 rather than wrap it.
inline bool IsInt(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(INT_MAX);
    if (!v.is_number_integer()) return false;
    const int64_t n = v.get<int64_t>();
    return n >= INT_MIN && n <= INT_MAX;
}
/// What IsInt accepts, for messages.
inline constexpr const char* kIntExpected = "an integer from -2147483648 to 2147483647";

} // namespace sp
