/*
 * Two stateless lookups used in turn by the key handler: a browser key first becomes its game
 * name, and that name, not the browser's, decides whether the page keeps the key.
 */
#include "app/web/web_keys.h"

#include <cctype>
#include <utility>

namespace web {

std::string GameKeyName(const std::string& browserKey) {
    std::string key = browserKey;
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // The names the native shell gives (SDL's, lower case) where the browser's differ.
    static const std::pair<const char*, const char*> kRenamed[] = {
        {"arrowleft", "left"}, {"arrowright", "right"}, {"arrowup", "up"}, {"arrowdown", "down"},
        {" ", "space"},        {"enter", "return"},     {"esc", "escape"}, {"spacebar", "space"},
    };
    for (auto& [browser, native] : kRenamed)
        if (key == browser) return native;
    // Keys not in the table pass through in lower case, and an empty name stays empty.
    return key;
}

bool PageKeepsKey(const std::string& gameKey) {
    for (const char* kept : {"space", "tab", "left", "right", "up", "down"})
        if (gameKey == kept) return true;
    return false;
}

} // namespace web
