// The browser's keys as the game's: KeyboardEvent.key in the names the
// native shell gives (SDL's, lower case: "space", "return", "left", "tab",
// "escape"), and which keys the page keeps from the browser.
//
// The page keeps the keys a child playing by switch or keyboard presses
// (Space, Tab, the arrows): without that Space and the arrows scroll the
// page and Tab takes the focus away from the game. Every other key is the
// browser's as well (reload, full screen, ...).
#pragma once

#include <string>

namespace web {

/// "ArrowLeft" -> "left", " " -> "space", "Enter" -> "return", "G" -> "g".
std::string GameKeyName(const std::string& browserKey);
/// Whether the browser's own action for the key (by its game name) is held back.
bool PageKeepsKey(const std::string& gameKey);

} // namespace web
