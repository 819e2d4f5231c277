// The grown-ups' settings file: whatever lies on disk gives playable settings
// and at most one warning line; what is written reads back equal, atomically.
#include "platform/core/settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives one test a folder of its own and deletes it on leaving scope, also when a failed ASSERT
// returns from the test early.
struct ScratchDir {
    fs::path path;
    ScratchDir() {
        // The process id keeps test processes running at once apart, and the object's address does
        // the same for two folders alive in one process.
        path = fs::temp_directory_path() / ("sortplay-settings-" + std::to_string(getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        // An earlier run that was killed may have left a folder of the same name, whose files
        // would otherwise turn up in this test.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchDir() { fs::remove_all(path); }
    // The unnamed stream is destroyed at the end of its statement, so the text is flushed and the
    // file closed before the path is returned. Writing a name again replaces the old content, and
    // binary mode keeps every byte as given.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
};

// Replaces `out` as a whole and returns the warnings in the order they came; an empty list means
// the file was read without complaint.
std::vector<std::string> Load(const std::string& file, sp::Settings& out) {
    std::vector<std::string> warnings;
    out = sp::LoadSettingsFile(file, [&](const std::string& w) { warnings.push_back(w); });
    return warnings;
}

} // namespace

// Several faults in one file still make one warning: the "wrong types" case has four bad values
// and expects a single line.
TEST(SettingsFile, EveryBadFileGivesTheDefaultsAndOneWarning) {
    ScratchDir dir;
    struct Case {
        const char* what;
        std::string text; // "-": no file at all
    };
    // The binary junk passes its length, 5, because it starts with a zero byte: built from the
    // bare literal the string would be empty and repeat the "empty" case. The far too large text
    // is well-formed JSON, so only its size is at fault.
    const std::vector<Case> cases = {
        {"missing", "-"},
        {"empty", ""},
        {"truncated", R"({"music": false, "effects": 1, "gam)"},
        {"not an object", R"([true, 2])"},
        {"wrong types", R"({"music": "no", "effects": "2", "games": "all", "playMinutes": true})"},
        {"wrong types of the carry and the scan", R"({"tapThenTap": 1, "scanSeconds": "slow"})"},
        {"a scan time not offered", R"({"scanSeconds": 2, "tapThenTap": null})"},
        {"scan times out of range", R"({"scanSeconds": -1.5e308})"},
        {"unknown keys", R"({"colour": "red", "name": "Mia"})"},
        {"huge numbers",
         R"({"effects": 18446744073709551616, "playMinutes": 1e300, "games": [99999999999]})"},
        {"negative and out of range", R"({"effects": -1, "playMinutes": 15, "games": [0, 13]})"},
        {"a scan of no time", R"({"scanSeconds": 0})"},
        {"no games at all", R"({"games": []})"},
        {"binary junk", std::string("\x00\xff\xfe{\x01", 5)},
        {"far too large", "{\"music\": true, \"pad\": \"" + std::string(200000, 'x') + "\"}"},
    };
    for (const Case& c : cases) {
        // Nothing ever writes none.json, so that path stays missing, while the other cases
        // overwrite the same s.json in turn.
        const std::string file =
            c.text == "-" ? (dir.path / "none.json").string() : dir.Write("s.json", c.text);
        sp::Settings s;
        s.music = false; // must be replaced
        const auto warnings = Load(file, s);
        EXPECT_EQ(s, sp::Settings{}) << c.what;
        // Has to be an ASSERT, since the next line indexes the first warning.
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find(file), std::string::npos) << c.what << ": " << warnings[0];
    }
}

TEST(SettingsFile, AWrongValueLosesOnlyItselfWithOneWarning) {
    ScratchDir dir;
    sp::Settings s;
    const auto warnings =
        Load(dir.Write("s.json", R"({"music": false, "effects": "loud", "games": [2, 5], "x": 1})"), s);
    EXPECT_FALSE(s.music);
    EXPECT_EQ(s.effects, sp::Settings::kEffectSteps);
    // Game n is bit n - 1: game 2 gives 2 and game 5 gives 16, so the mask is 18.
    EXPECT_EQ(s.games, (1u << 1) | (1u << 4));
    // The bad value and the unknown key share one line, which must name both.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("effects"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("'x'"), std::string::npos) << warnings[0];
}

TEST(SettingsFile, TheCarryAndTheScanTimeReadBackAndAFileWithoutThemGivesTheirDefaults) {
    ScratchDir dir;
    sp::Settings s;
    // A file written before these settings existed: tap-then-tap on, 1.5 s.
    EXPECT_TRUE(
        Load(dir.Write("old.json", R"({"music": false, "effects": 2, "games": [1], "playMinutes": 10})"), s)
            .empty());
    EXPECT_TRUE(s.tapThenTap);
    EXPECT_FLOAT_EQ(s.scanSeconds, 1.5f);
    // 60 ticks to the second: 1.5 s is 90 ticks, and the 4 s below are 240.
    EXPECT_EQ(s.ScanTicks(), 90);
    EXPECT_TRUE(Load(dir.Write("new.json", R"({"tapThenTap": false, "scanSeconds": 4})"), s).empty());
    EXPECT_FALSE(s.tapThenTap);
    EXPECT_EQ(s.ScanTicks(), 240);
    // A wrong scan time loses only itself.
    const auto warnings = Load(dir.Write("bad.json", R"({"tapThenTap": false, "scanSeconds": 3})"), s);
    EXPECT_FALSE(s.tapThenTap);
    EXPECT_FLOAT_EQ(s.scanSeconds, 1.5f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("scanSeconds"), std::string::npos) << warnings[0];
}

TEST(SettingsFile, AWrittenFileReadsBackEqualAndLeavesNoTemporaryFile) {
    ScratchDir dir;
    const std::string file = (dir.path / "sortplay" / "settings.json").string(); // its folder is made
    // Combines both music values, every effect step, play time and scan time with four game masks:
    // all games, only the first, only the twelfth, and the mixed 0x5a5, which is games 1, 3, 6, 8,
    // 9 and 11.
    std::vector<sp::Settings> all;
    for (int music = 0; music < 2; ++music)
        for (int effects = 0; effects <= sp::Settings::kEffectSteps; ++effects)
            for (int minutes : sp::Settings::kPlayMinuteChoices)
                for (uint32_t games : {sp::Settings::kAllGames, 1u, 1u << 11, 0x5a5u})
                    for (float scan : sp::Settings::kScanSecondChoices) {
                        sp::Settings s;
                        s.music = music == 1;
                        s.effects = effects;
                        s.playMinutes = minutes;
                        s.games = games;
                        // Follows the parity of the two values instead of adding another loop: a
                        // sum of 10 gives true, 11 gives false, so neighbouring effect steps cover
                        // both.
                        s.tapThenTap = (effects + minutes) % 2 == 0;
                        s.scanSeconds = scan;
                        all.push_back(s);
                    }
    // All saves go to one path, so each after the first has to replace an existing file.
    for (const sp::Settings& s : all) {
        std::string error;
        ASSERT_TRUE(sp::SaveSettingsFile(file, s, &error)) << error;
        sp::Settings back;
        // Starts from the opposite value, so a load that changed nothing could not pass as equal.
        back.music = !s.music;
        EXPECT_TRUE(Load(file, back).empty());
        EXPECT_EQ(back, s) << sp::SettingsText(s);
    }
    // Listed after the last save; a temporary file left by any of them would show as a second
    // name.
    std::vector<std::string> names;
    for (auto& entry : fs::directory_iterator(dir.path / "sortplay"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

// Attaching the service reads the broken file, which gives the defaults and the one warning. The
// change then writes a whole file, which loads without a warning, and the count staying at 1 shows
// that saving added none.
TEST(SettingsFile, AServiceOnAFileRewritesABrokenFileOnTheNextChange) {
    ScratchDir dir;
    const std::string file = dir.Write("settings.json", R"({"music": tr)");
    // Declared before the service and so destroyed after it, because the callback holds a
    // reference to this list.
    std::vector<std::string> warnings;
    sp::SettingsService service;
    sp::UseSettingsFile(service, file, [&](const std::string& w) { warnings.push_back(w); });
    EXPECT_EQ(service.get(), sp::Settings{});
    EXPECT_EQ(warnings.size(), 1u);
    sp::Settings s = service.get();
    s.music = false;
    service.Change(s);
    sp::Settings back;
    EXPECT_TRUE(Load(file, back).empty());
    EXPECT_EQ(back, s);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST(SettingsFile, TheDefaultPlaceFollowsXdgConfigHomeThenHome) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate what getenv returned. Afterwards the
    // two pointers only tell whether each variable was set.
    const std::string oldXdg = xdg ? xdg : "", oldHome = home ? home : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("HOME", "/home/mia", 1);
    EXPECT_EQ(sp::DefaultSettingsPath(), "/cfg/sortplay/settings.json");
    // An empty value counts as unset, so the path falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(sp::DefaultSettingsPath(), "/home/mia/.config/sortplay/settings.json");
    setenv("XDG_CONFIG_HOME", "relative/dir", 1); // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(sp::DefaultSettingsPath(), "/home/mia/.config/sortplay/settings.json");
    // Later tests in this process see the same environment, so a variable that was not set is
    // removed again, not left empty. The checks above are EXPECTs, so a failed one still reaches
    // these lines.
    xdg ? setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    home ? setenv("HOME", oldHome.c_str(), 1) : unsetenv("HOME");
}
