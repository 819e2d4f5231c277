// The open corner: its backdrop, the marks under the chosen pictures, the
// buttons in rows, and what a tap on each changes in the settings.
#include "game/navigation/grown_ups_corner.h"

#include "game/shared/audio_manager.h"
#include "platform/audio/audio.h"

#include <algorithm>

namespace game {

namespace {
// Rows and columns of the open corner, in screen pixels.
constexpr float kRowMusic = 170, kRowPlayTime = 420, kRowGames[2] = {660, 900};
// Music on and off, and in the play-time row tap-then-tap on and off, share these two columns,
// with on at the left.
constexpr float kMusicX[2] = {200, 440};
// Shared by the effects row and the play-time row. Columns 240 apart leave 24 pixels between
// buttons of 216.
constexpr float kChoiceX[4] = {800, 1040, 1280, 1520};
// A step of 232 leaves 16 pixels between game buttons. The sixth column is centred at 140 + 5 *
// 232 = 1300 and ends at 1408, short of the scanning times, which start at 1560 - 108 = 1452.
constexpr float kGameX0 = 140, kGameStep = 232;
// Twelve games fill two rows of six, and kRowGames has a place for just those two. A thirteenth
// game would need a third row there.
constexpr int kGamesPerRow = 6;
// The scanning times, two by two right of the games.
constexpr float kScanX[2] = {1560, 1790};
const sp::Color kBackdrop{0.13f, 0.18f, 0.30f, 0.94f};
const sp::Color kMark{1.0f, 0.84f, 0.25f, 1.0f};
// A hidden game's picture is dimmed and not removed, so a grown-up can still find it and tap it
// back on.
const sp::Color kShown{1, 1, 1, 1}, kHidden{1, 1, 1, 0.3f};
} // namespace

sp::Vec2 GrownUpsCorner::MusicButton(bool on) const {
    return {kMusicX[on ? 0 : 1], kRowMusic};
}
sp::Vec2 GrownUpsCorner::EffectsButton(int step) const {
    return {kChoiceX[std::clamp(step, 0, 3)], kRowMusic};
}
sp::Vec2 GrownUpsCorner::PlayTimeButton(int choice) const {
    return {kChoiceX[std::clamp(choice, 0, 3)], kRowPlayTime};
}
sp::Vec2 GrownUpsCorner::GameButton(int game) const {
    // Games count from 1, places from 0. Game 8 gives i = 7: column 1, row 1, so the centre is
    // (372, 900).
    const int i = std::clamp(game, 1, sp::Settings::kGames) - 1;
    return {kGameX0 + kGameStep * float(i % kGamesPerRow), kRowGames[i / kGamesPerRow]};
}
sp::Vec2 GrownUpsCorner::TapThenTapButton(bool on) const {
    return {kMusicX[on ? 0 : 1], kRowPlayTime};
}
sp::Vec2 GrownUpsCorner::ScanButton(int choice) const {
    const int i = std::clamp(choice, 0, 3);
    // Choice 2 gives column 0, row 1: the centre (1560, 900), level with the second row of games.
    return {kScanX[i % 2], kRowGames[i / 2]};
}

void GrownUpsCorner::BuildPanel() {
    // A backdrop that takes every tap, the marks under the chosen pictures,
    // then the pictures. (Wider and taller than the safe area: it covers the
    // world round it on any screen.)
    sp::SceneObject* panel = Element("CornerPanel", &gameObject(), {960, 540}, {3840, 2160}, "", kBackdrop);
    panel->GetComponent<sp::UIImage>()->raycastTarget = true;
    // One click handler serves the whole panel. It is bound by name, so the string must match the
    // name CornerTap is registered under; CornerTap then finds the button from the pointer's
    // place.
    panel->AddComponent<sp::CanvasPointerEvents>()->onClick.push_back({gameObject().ref(), "CornerTap", {}});
    panel_ = panel->ref();
    // A mark is 24 pixels larger than a button, so 12 pixels of it show on each side of the
    // picture. The marks lie at the origin until ShowChoices moves them.
    const sp::Vec2 mark{kButtonPixels + 24, kButtonPixels + 24};
    for (size_t i = 0; i < marks_.size(); ++i)
        marks_[i] = Element("CornerMark" + std::to_string(i + 1), panel, {0, 0}, mark, "", kMark)->ref();
    // The centre is kept beside the object so that hit testing and marking use the very place the
    // picture was made at. The order of adding matters: CornerTap turns an index in the list into
    // a setting.
    auto add = [&](std::vector<Button>& list, const std::string& name, sp::Vec2 at,
                   const std::string& sprite) {
        list.push_back({Element(name, panel, at, {kButtonPixels, kButtonPixels}, sprite)->ref(), at});
    };
    // On goes in first: ShowChoices and CornerTap both read index 0 as on, here and in taps_.
    add(music_, "CornerMusicOn", MusicButton(true), Picture(3));
    add(music_, "CornerMusicOff", MusicButton(false), Picture(4));
    for (int step = 0; step <= sp::Settings::kEffectSteps; ++step)
        add(effects_, "CornerSound" + std::to_string(step), EffectsButton(step), Picture(5 + step));
    for (int c = 0; c < 4; ++c) {
        const std::string minutes = std::to_string(sp::Settings::kPlayMinuteChoices[c]);
        add(playTime_, "CornerClock" + minutes, PlayTimeButton(c), Picture(9 + c));
    }
    for (int n = 1; n <= sp::Settings::kGames; ++n)
        add(games_, "CornerGame" + std::to_string(n), GameButton(n), "tile_" + std::to_string(n));
    add(taps_, "CornerTapsOn", TapThenTapButton(true), Picture(13));
    add(taps_, "CornerTapsOff", TapThenTapButton(false), Picture(14));
    for (int c = 0; c < 4; ++c)
        add(scan_, "CornerScan" + std::to_string(c + 1), ScanButton(c), Picture(15 + c));
    // The helper fills lists, so the single cross goes through a short-lived one and is then
    // copied out.
    std::vector<Button> close;
    add(close, "CornerClose", CloseButton(), Picture(2));
    close_ = close[0];
}

void GrownUpsCorner::ShowCorner(bool on) {
    if (sp::SceneObject* panel = panel_.get()) ShowImages(*panel, on);
    if (on) ShowChoices();
}

void GrownUpsCorner::ShowChoices() {
    // The marks follow the settings service and not the last tap, so they show what is really in
    // force.
    const sp::Settings& s = sp::engine().settings().get();
    auto markAt = [&](size_t i, const Button& b) {
        if (sp::SceneObject* m = marks_[i].get()) m->GetComponent<sp::UIRect>()->SetScreenPosition(b.centre);
    };
    markAt(0, music_[s.music ? 0 : 1]);
    // The stored step is clamped before it is used as an index, so a value out of range marks the
    // nearest button.
    markAt(1, effects_[size_t(std::clamp(s.effects, 0, sp::Settings::kEffectSteps))]);
    // Matched by value: minutes that are none of the choices leave the mark where it was. The
    // scanning time below works alike, and its exact float comparison holds because CornerTap
    // stores values from the same table.
    for (size_t c = 0; c < playTime_.size(); ++c)
        if (sp::Settings::kPlayMinuteChoices[c] == s.playMinutes) markAt(2, playTime_[c]);
    markAt(3, taps_[s.tapThenTap ? 0 : 1]);
    for (size_t c = 0; c < scan_.size(); ++c)
        if (sp::Settings::kScanSecondChoices[c] == s.scanSeconds) markAt(4, scan_[c]);
    for (int n = 1; n <= sp::Settings::kGames; ++n)
        if (sp::SceneObject* g = games_[size_t(n - 1)].object.get())
            g->GetComponent<sp::UIImage>()->color = s.GameShown(n) ? kShown : kHidden;
}

void GrownUpsCorner::Change(const sp::Settings& s) {
    sp::Engine& e = sp::engine();
    // A copy, since the old values are still compared after the service has taken the new ones.
    const sp::Settings before = e.settings().get();
    // Tapping what is already chosen ends here, so tapping the current play time again does not
    // restart the count.
    if (s == before) return;
    e.settings().Change(s);
    // The players are told after the service holds the new value, and only when music itself was
    // switched.
    if (s.music != before.music)
        for (sp::AudioSource* player : e.FindObjectsOfType<sp::AudioSource>())
            player->MusicSettingChanged();
    if (s.playMinutes != before.playMinutes) playTicks_ = 0; // a new limit counts from now
    ShowChoices();
}

void GrownUpsCorner::CornerTap() {
    if (!open_) return;
    const sp::Vec2 p = sp::engine().input().pointerPosition();
    sp::Settings s = sp::engine().settings().get();
    // Gives the index of the button under the pointer, or -1, so that 0 remains a valid hit.
    auto hit = [&](const std::vector<Button>& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (OverButton(p, list[i].centre)) return int(i);
        return -1;
    };
    if (OverButton(p, close_.centre)) {
        Close();
    } else if (int i = hit(music_); i >= 0) {
        s.music = i == 0;
        Change(s);
    } else if (int i = hit(effects_); i >= 0) {
        s.effects = i;
        Change(s);
        // The new level, to hear.
        if (auto* s = AudioManagerStartScene::Instance()) s->PlayOneShotSound(1);
    } else if (int i = hit(playTime_); i >= 0) {
        s.playMinutes = sp::Settings::kPlayMinuteChoices[i];
        Change(s);
    } else if (int i = hit(taps_); i >= 0) {
        s.tapThenTap = i == 0;
        Change(s);
    } else if (int i = hit(scan_); i >= 0) {
        s.scanSeconds = sp::Settings::kScanSecondChoices[i];
        Change(s);
    } else if (int i = hit(games_); i >= 0) {
        // Flips one game's bit, game 1 being bit 0. With games 1 and 3 shown (binary 101), a tap
        // on game 1 leaves 100; a tap on game 3 would then give 0 and is ignored.
        const uint32_t games = s.games ^ (1u << i);
        if (games != 0) { // the last game shown stays
            s.games = games;
            Change(s);
        }
    }
}

} // namespace game
