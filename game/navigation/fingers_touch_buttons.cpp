/*
 * Handles taps on the start scene's arrow, characters and tiles, which share the disableButton
 * lock. The arrow and the first tile tapped take the lock, and EnableButton releases it;
 * characters neither read nor set it. A tile asks for its scene first, then sets its trigger and
 * plays its sound.
 */
#include "game/navigation/fingers_touch_buttons.h"

#include "game/navigation/grown_ups_corner.h"
#include "game/navigation/scene_organizer.h"
#include "game/shared/audio_manager.h"

namespace game {

namespace {
void Trigger(const sp::Ref<sp::Animator>& a, const char* name) {
    // An unset reference is skipped, so a button without an animator still plays its sound.
    if (sp::Animator* anim = a.get()) anim->SetTrigger(name);
}
} // namespace

void FingersTouchButtons::EnableButton() {
    disableButton = false;
}

void FingersTouchButtons::PlayButtonSound() {
    if (auto* s = AudioManagerStartScene::Instance()) s->PlayOneShotSound(0);
}

void FingersTouchButtons::EndAction() {
    // The lock guards only this branch; the character branch below runs even when the arrow is
    // locked.
    if (isarrowButton && !disableButton) {
        disableButton = true;
        Trigger(camTargetAnim, "MoveDown");
        Trigger(arrowCharButtonanim, "button");
        if (auto* s = AudioManagerStartScene::Instance()) s->PlaySound(playAudioNr);
    }
    if (isCharacter) {
        Trigger(arrowCharButtonanim, "activate");
        if (auto* s = AudioManagerStartScene::Instance()) s->PlaySound(playAudioNr);
    }
}

void FingersTouchStartScene::Start() {
    anim = sp::RefTo(GetComponent<sp::Animator>());
}

void FingersTouchStartScene::EndAction() {
    // This test comes first so that a refused tap does not take the lock.
    if (GrownUpsCorner::TilesLocked()) return; // the panda sleeps: play time is over
    if (!FingersTouchButtons::disableButton) {
        // The number is checked before the organizer is looked up; if either test fails nothing
        // loads, yet the trigger and the sound still follow.
        if (SceneOrganizer::IsGameScene(sceneNumber))
            if (SceneOrganizer* organizer = SceneOrganizer::MyInstance())
                organizer->LoadSceneNumber(sceneNumber);
        Trigger(anim, "Activate");
        if (auto* s = AudioManagerStartScene::Instance()) s->PlaySound(playAudioNr);
    }
    // Reached by locked taps as well, where it changes nothing.
    FingersTouchButtons::disableButton = true;
}

void RegisterStartSceneButtons(sp::Registry& r) {
    auto buttons = r.Add<FingersTouchButtons>("FingersTouchButtons");
    TapHandlerFields(buttons)
        .Fields({{"camTargetAnim", &FingersTouchButtons::camTargetAnim},
                 {"arrowCharButtonanim", &FingersTouchButtons::arrowCharButtonanim},
                 {"isCharacter", &FingersTouchButtons::isCharacter},
                 {"playAudioNr", &FingersTouchButtons::playAudioNr},
                 {"isarrowButton", &FingersTouchButtons::isarrowButton}})
        .Ops({{"EnableButton", &FingersTouchButtons::EnableButton},
              {"PlayButtonSound", &FingersTouchButtons::PlayButtonSound}});
    // Only the two numbers are registered; Start finds the animator on the tile itself.
    auto tiles = r.Add<FingersTouchStartScene>("FingersTouchStartScene");
    TapHandlerFields(tiles).Fields({{"sceneNumber", &FingersTouchStartScene::sceneNumber},
                                    {"playAudioNr", &FingersTouchStartScene::playAudioNr}});
}

} // namespace game
