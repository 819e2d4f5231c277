/*
 * Loads settings text from localStorage into the engine, then installs the callback that writes
 * later changes back; being set last, it cannot run during that load.
 */
#include "app/web/web_settings.h"

#include <cstdio>
#include <cstring>
#include <emscripten/emscripten.h>
#include <string>

namespace {

// The stored text's size in bytes with its terminator, or 0 when there is none (or no storage).
EM_JS(int, StoredSettingsBytes, (), {
    try {
        var text = window.localStorage.getItem("sortplay.settings");
        return text ? lengthBytesUTF8(text.slice(0, 65536)) + 1 : 0; // (no "===": the preprocessor splits it)
    } catch (e) {
        return 0;
    }
});

// The cut at 65536 UTF-16 units must match the one in StoredSettingsBytes, or the text may not fit
// `bytes`, which includes the terminator.
EM_JS(void, CopyStoredSettings, (char* out, int bytes), {
    var text = "";
    try {
        text = window.localStorage.getItem("sortplay.settings") || "";
    } catch (e) {
    }
    stringToUTF8(text.slice(0, 65536), out, bytes);
});

EM_JS(int, StoreSettingsText, (const char* text), {
    try {
        window.localStorage.setItem("sortplay.settings", UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

} // namespace

namespace sp::web {

void UseStoredSettings(Engine& engine) {
    if (const int bytes = StoredSettingsBytes(); bytes > 0) {
        std::string text(size_t(bytes), '\0');
        CopyStoredSettings(text.data(), bytes);
        // Drops the terminator and any unused tail: ten ASCII characters give bytes = 11 and a
        // final size of 10. If the second read throws, the copy is empty and so is the text
        // parsed.
        text.resize(std::strlen(text.c_str()));
        std::string warning;
        engine.settings().Load(ParseSettings(text, &warning));
        if (!warning.empty())
            std::fprintf(stderr, "sortplay: stored settings: %s: the defaults for what is wrong\n",
                         warning.c_str());
    }
    engine.settings().store = [](const Settings& s) {
        if (!StoreSettingsText(SettingsText(s).c_str()))
            std::fprintf(stderr, "sortplay: the settings cannot be stored in this browser\n");
    };
}

} // namespace sp::web
