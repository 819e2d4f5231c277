// The grown-ups' settings: the only thing the game keeps between runs.
//
// Settings: music on or off, the effects' volume (off and three steps), which
// of the twelve games show as tiles (at least one), a play-time limit (off,
// 10, 20 or 30 minutes), tap-then-tap on or off (a tap holds a picture, a
// second tap carries it), and how long the scanning ring of a switch or the
// keys stays on each picture (1, 1.5, 2.5 or 4 s). The defaults are the game
// as it plays with nothing stored.
//
// SettingsService: what the game reads and changes (Engine::settings()).
// The shells fill it at start and give it `store`, which keeps a change: the
// native shell and the headless runner write the settings file (or nothing,
// with --no-settings), the browser writes localStorage.
//
// The settings file (and the browser's stored text) is small JSON:
//   {"music": true, "effects": 3, "games": [1, 2, ..., 12], "playMinutes": 0,
//    "tapThenTap": true, "scanSeconds": 1.5}
// A missing, truncated or wrong file gives the defaults for whatever is wrong
// and one warning line, never an error; the next change writes it whole again.
// A file is written to a temporary file in its own folder, then renamed over
// the old one, so a crash midway leaves the old file or the new one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sp {

struct Settings {
    static constexpr int kGames = 12;
    static constexpr int kEffectSteps = 3;
    static constexpr uint32_t kAllGames = (1u << kGames) - 1;
    static constexpr int kPlayMinuteChoices[4] = {0, 10, 20, 30};
    static constexpr float kScanSecondChoices[4] = {1.0f, 1.5f, 2.5f, 4.0f};

    bool music = true;
    int effects = kEffectSteps; ///< 0 off, 1..3
    uint32_t games = kAllGames; ///< bit n - 1: game n shows as a tile
    int playMinutes = 0;        ///< 0: no limit
    bool tapThenTap = true;     ///< a tap holds a picture and a second tap carries it
    float scanSeconds = 1.5f;   ///< the scanning ring's time on each picture, one of kScanSecondChoices

    bool GameShown(int n) const { return n >= 1 && n <= kGames && (games >> (n - 1)) & 1u; }
    /// The effects' gain for the step: 0, 0.25, 0.5, 1 (-12 dB, -6 dB, full).
    float EffectsGain() const;
    /// The scanning ring's time on each picture, in ticks of 1/60 s.
    int ScanTicks() const;
    bool operator==(const Settings&) const = default;
};

/// Reads settings text. Every value that is missing or wrong keeps its
/// default; `warning` gets one line naming what was wrong (empty when nothing was).
Settings ParseSettings(const std::string& text, std::string* warning);
/// The text ParseSettings reads back equal.
std::string SettingsText(const Settings& s);

class SettingsService {
  public:
    const Settings& get() const { return current_; }
    /// Sets what the shell read at start; nothing is stored.
    void Load(const Settings& s) { current_ = s; }
    /// A grown-up's change: sets it and hands it to `store`.
    void Change(const Settings& s);
    /// Keeps a change (null: kept for this run only).
    std::function<void(const Settings&)> store;

  private:
    Settings current_;
};

/// $XDG_CONFIG_HOME/sortplay/settings.json, else ~/.config/sortplay/settings.json;
/// empty when neither variable is set.
std::string DefaultSettingsPath();
/// Reads the settings file; a fault gives the defaults (or what was right) and one line to `warn`.
Settings LoadSettingsFile(const std::string& path, const std::function<void(const std::string&)>& warn);
/// Writes the file atomically (temporary file in the same folder, then rename),
/// making its folder when needed; false with the reason on failure.
bool SaveSettingsFile(const std::string& path, const Settings& s, std::string* error);
/// Fills `service` from the file and keeps every change in it (failures go to `warn`).
void UseSettingsFile(SettingsService& service, const std::string& path,
                     std::function<void(const std::string&)> warn);

} // namespace sp
