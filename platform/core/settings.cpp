/*
 * Turns settings into JSON text and back, and moves that text to and from a file. Loading checks
 * the size, reads the bytes and hands them to ParseSettings, which starts from the defaults and
 * overwrites only values that pass their check. Saving goes through SettingsText and a temporary
 * file. UseSettingsFile joins both ends to a SettingsService: it loads once, then installs a store
 * callback that Change calls after each update.
 */
#include "platform/core/settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unistd.h>

namespace sp {

using nlohmann::json;

namespace {
// A settings file is a few dozen bytes; anything much larger is not ours.
constexpr std::uintmax_t kMostSettingsBytes = 64 * 1024;

bool IsSmallInt(const json& v, int lo, int hi) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        const uint64_t n = v.get<uint64_t>(); // a number too large for int64 is unsigned too
        // The upper bound is tested first, so the cast to int64_t only sees values no larger than
        // hi and cannot wrap. This needs hi to be non-negative.
        return n <= uint64_t(hi) && int64_t(n) >= lo;
    }
    const int64_t n = v.get<int64_t>();
    return n >= lo && n <= hi;
}
} // namespace

float Settings::EffectsGain() const {
    static constexpr float kGains[kEffectSteps + 1] = {0.0f, 0.25f, 0.5f, 1.0f};
    // A step outside 0 to 3 plays at full gain and never indexes past the table.
    return effects >= 0 && effects <= kEffectSteps ? kGains[effects] : 1.0f;
}

int Settings::ScanTicks() const {
    // Rounds to the nearest tick: 1.5 s gives 90, 2.5 s gives 150.
    return int(std::lround(scanSeconds * 60.0f));
}

Settings ParseSettings(const std::string& text, std::string* warning) {
    Settings s;
    std::string faults;
    auto fault = [&](const std::string& what) { faults += (faults.empty() ? "" : "; ") + what; };
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        fault(text.empty() ? "empty" : "not valid JSON");
    } else if (!j.is_object()) {
        fault("not a JSON object");
    } else {
        for (auto& [key, v] : j.items()) {
            if (key == "music") {
                if (v.is_boolean())
                    s.music = v.get<bool>();
                else
                    fault("music: expected true or false");
            } else if (key == "effects") {
                if (IsSmallInt(v, 0, Settings::kEffectSteps))
                    s.effects = v.get<int>();
                else
                    fault("effects: expected 0 to 3");
            } else if (key == "games") {
                uint32_t games = 0;
                bool ok = v.is_array() && !v.empty() && v.size() <= size_t(Settings::kGames);
                for (size_t i = 0; ok && i < v.size(); ++i) {
                    ok = IsSmallInt(v[i], 1, Settings::kGames);
                    // Game n sets bit n - 1, so [1, 3] gives 0b101 = 5. A repeated number sets the
                    // same bit again, and one bad element rejects the whole list.
                    if (ok) games |= 1u << (v[i].get<int>() - 1);
                }
                if (ok)
                    s.games = games;
                else
                    fault("games: expected a list of the game numbers 1 to 12 shown, at least one");
            } else if (key == "playMinutes") {
                bool ok = false;
                for (int m : Settings::kPlayMinuteChoices)
                    ok = ok || (IsSmallInt(v, 0, 30) && v.get<int>() == m);
                if (ok)
                    s.playMinutes = v.get<int>();
                else
                    fault("playMinutes: expected 0, 10, 20 or 30");
            } else if (key == "tapThenTap") {
                if (v.is_boolean())
                    s.tapThenTap = v.get<bool>();
                else
                    fault("tapThenTap: expected true or false");
            } else if (key == "scanSeconds") {
                bool ok = false;
                for (float choice : Settings::kScanSecondChoices)
                    ok = ok || (v.is_number() && v.get<double>() == double(choice));
                if (ok)
                    s.scanSeconds = v.get<float>();
                else
                    fault("scanSeconds: expected 1, 1.5, 2.5 or 4");
            } else {
                fault("unknown setting '" + key + "'");
            }
        }
    }
    if (warning) *warning = faults;
    return s;
}

std::string SettingsText(const Settings& s) {
    json games = json::array();
    for (int n = 1; n <= Settings::kGames; ++n)
        if (s.GameShown(n)) games.push_back(n);
    json j = {{"music", s.music},
              {"effects", s.effects},
              {"games", games},
              {"playMinutes", s.playMinutes},
              {"tapThenTap", s.tapThenTap},
              {"scanSeconds", s.scanSeconds}};
    return j.dump() + "\n";
}

void SettingsService::Change(const Settings& s) {
    // Set before storing, so the change holds for this run even when the store fails.
    current_ = s;
    if (store) store(current_);
}

std::string DefaultSettingsPath() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored and HOME is tried instead.
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "sortplay" / "settings.json").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".config" / "sortplay" / "settings.json").string();
    return {};
}

Settings LoadSettingsFile(const std::string& path, const std::function<void(const std::string&)>& warn) {
    auto say = [&](const std::string& why) {
        if (warn) warn("settings " + path + ": " + why);
    };
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        say("none yet, playing with the defaults");
        return {};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > kMostSettingsBytes) {
        say(ec ? "cannot read it, playing with the defaults"
               : "too large to be a settings file, playing with the defaults");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(size_t(size), '\0');
    // A file that shrank since its size was taken fails here. An empty one reads zero bytes
    // successfully, and ParseSettings then reports it as empty.
    if (!in || !in.read(text.data(), std::streamsize(text.size()))) {
        say("cannot read it, playing with the defaults");
        return {};
    }
    std::string warning;
    Settings s = ParseSettings(text, &warning);
    if (!warning.empty()) say(warning + ": the defaults for what is wrong");
    return s;
}

bool SaveSettingsFile(const std::string& path, const Settings& s, std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& why) {
        if (error) *error = "settings " + path + ": " + why;
        return false;
    };
    const fs::path file(path);
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) return fail("cannot make its folder (" + ec.message() + ")");
    // The process id keeps two running copies from writing the same temporary file.
    const fs::path temporary =
        file.parent_path() / ("." + file.filename().string() + "." + std::to_string(getpid()) + ".tmp");
    const std::string text = SettingsText(s);
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return fail("cannot write " + temporary.string());
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands left of && so that it runs even after an earlier failure; fclose below must
    // always release the handle.
    ok = std::fflush(f) == 0 && ok;
    // The data is flushed to disk before the rename, so the final name does not come to point at
    // unwritten contents.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) fs::rename(temporary, file, ec);
    if (!ok || ec) {
        fs::remove(temporary, ec);
        return fail("cannot write it");
    }
    return true;
}

void UseSettingsFile(SettingsService& service, const std::string& path,
                     std::function<void(const std::string&)> warn) {
    service.Load(LoadSettingsFile(path, warn));
    // Captures copies of path and warn, because the callback outlives this call's arguments.
    service.store = [path, warn](const Settings& s) {
        std::string error;
        if (!SaveSettingsFile(path, s, &error) && warn) warn(error);
    };
}

} // namespace sp
