// Reading a JSON data file with one clear message on failure.
#pragma once

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace sp {

/// Parses the file at `path`; throws E (a std::runtime_error) with "`shown`: cannot open ..."
/// or "`shown`: not valid JSON (...)", where `shown` is the name to print for the file.
template <class E = std::runtime_error>
nlohmann::json ReadJsonFile(const std::string& path, const std::string& shown);

/// A JSON integer that fits an int: data files refuse 2147483648 rather than wrap it.
inline bool IsInt(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(INT_MAX);
    if (!v.is_number_integer()) return false;
    const int64_t n = v.get<int64_t>();
    return n >= INT_MIN && n <= INT_MAX;
}
/// What IsInt accepts, for messages.
inline constexpr const char* kIntExpected = "an integer from -2147483648 to 2147483647";

/// Reads a whole file; false if it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& out);

template <class E> nlohmann::json ReadJsonFile(const std::string& path, const std::string& shown) {
    std::string text;
    if (!ReadTextFile(path, text)) throw E(shown + ": cannot open the file");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw E(shown + ": not valid JSON (" + e.what() + ")");
    }
}

} // namespace sp
