// Reading a JSON data file with one clear message on failure.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace sp {

/// Parses the file at `path`; throws E (a std::runtime_error) with "`shown`: cannot open ..."
/// or "`shown`: not valid JSON (...)", where `shown` is the name to print for the file.
template <class E = std::runtime_error>
nlohmann::json ReadJsonFile(const std::string& path, const std::string& shown);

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
