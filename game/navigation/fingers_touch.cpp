/*
 * Turns taps and mouse releases into object switches, animator triggers and sounds. The handlers
 * for game scenes play through AudioManager, the arrow, characters and tiles through
 * AudioManagerStartScene. Arrow and tiles share the disableButton lock: either one sets it, and
 * EnableButton clears it here. The small helpers test each reference first, so a handler with
 * unset fields skips that effect and carries on.
 */
#include "game/navigation/fingers_touch.h"

#include "game/navigation/grown_ups_corner.h"
#include "game/navigation/scene_organizer.h"
#include "game/shared/audio_manager.h"
#include "game/shared/panda.h"

namespace game {

namespace {

// Flips `state` and shows the object when it was off, hides it when it was on.
void Toggle(const sp::Ref<sp::SceneObject>& object, bool& state) {
    const bool old = state;
    // The flag moves on even when the reference is empty, and the object's own active state is
    // never read. From false the first call asks for active, so an object already active shows no
    // change until the second.
    state = !old;
    if (sp::SceneObject* o = object.get()) o->SetActive(!old);
}

void SetActive(const sp::Ref<sp::SceneObject>& object, bool value) {
    if (sp::SceneObject* o = object.get()) o->SetActive(value);
}

void PlayWhenSilent(int nr) {
    AudioManager* table = AudioManager::MyInstance();
    if (!table) return;
    sp::AudioSource* player = table->Audiosource();
    // Only a player that is busy suppresses the sound; when there is no player at all the request
    // still goes to the table.
    if (player && player->isPlaying()) return;
    table->PlaySound(nr);
}

void Play(int nr) {
    if (AudioManager* table = AudioManager::MyInstance()) table->PlaySound(nr);
}

void Tickle() {
    if (Panda* panda = Panda::MyInstance()) panda->PlayTickle();
}

void Trigger(const sp::Ref<sp::Animator>& a, const char* name) {
    if (sp::Animator* anim = a.get()) anim->SetTrigger(name);
}

} // namespace

void FingersTouch::EndAction() {
    // The flags are tested independently, so one tap can run several effects, in this order.
    if (toogle) {
        Toggle(toogleObject, toogleBool);
        PlayWhenSilent(playAudioNr);
    }
    if (isSetActiveObject) {
        // On comes before off: if both fields name the same object, it ends up inactive.
        SetActive(setActiveObject, true);
        SetActive(setInActiveObject, false);
    }
    // The tag test covers the trigger and its sound together, so a tap during a busy state is
    // dropped, not queued. When the toggle above has already started the player, the second sound
    // request here is skipped.
    if (sp::Animator* a = anim.get(); a && !a->IsTag(kBusyTag)) {
        a->SetTrigger("Activate");
        PlayWhenSilent(playAudioNr);
    }
    if (isPanda) Tickle();
}

void SpriteTouch::OnMouseUp() {
    if (toogle) {
        Toggle(toogleObject, toogleBool);
        Play(playAudioNr);
    }
    // With both toogle and anim set, one release calls Play twice with the same number, as nothing
    // here waits for silence.
    if (sp::Animator* a = anim.get()) {
        a->SetTrigger("Activate");
        Play(playAudioNr);
    }
    if (isPanda) Tickle();
}

void FingersTouchButtons::EnableButton() {
    disableButton = false;
}

void FingersTouchButtons::PlayButtonSound() {
    if (auto* s = AudioManagerStartScene::Instance()) s->PlayOneShotSound(0);
}

void FingersTouchButtons::EndAction() {
    // The lock is taken before the triggers, so a second tap on the arrow does nothing until the
    // lock is cleared.
    if (isarrowButton && !disableButton) {
        disableButton = true;
        Trigger(camTargetAnim, "MoveDown");
        Trigger(arrowCharButtonanim, "button");
        if (auto* s = AudioManagerStartScene::Instance()) s->PlaySound(playAudioNr);
    }
    // Not an else branch: an object with both flags gets "button" and then "activate" on the same
    // animator, and asks for its sound twice.
    if (isCharacter) {
        Trigger(arrowCharButtonanim, "activate");
        if (auto* s = AudioManagerStartScene::Instance()) s->PlaySound(playAudioNr);
    }
}

void FingersTouchStartScene::Start() {
    // The animator comes from the tile's own object, which is why anim is not among the registered
    // fields. Without one, the tap still loads the scene and plays the sound.
    anim = sp::RefTo(GetComponent<sp::Animator>());
}

void FingersTouchStartScene::EndAction() {
    // Returning here also skips the lock at the end, so a tap on a sleeping corner leaves the
    // buttons as they were.
    if (GrownUpsCorner::TilesLocked()) return; // the panda sleeps: play time is over
    if (!FingersTouchButtons::disableButton) {
        if (SceneOrganizer::IsGameScene(sceneNumber))
            if (SceneOrganizer* organizer = SceneOrganizer::MyInstance())
                organizer->LoadSceneNumber(sceneNumber);
        Trigger(anim, "Activate");
        if (auto* s = AudioManagerStartScene::Instance()) s->PlaySound(playAudioNr);
    }
    // Set outside the test, so a tile whose number is no game scene locks the buttons too.
    FingersTouchButtons::disableButton = true;
}

void RegisterTapHandlers(sp::Registry& r) {
    // toogleBool is not registered for either touch handler, so it starts from its false
    // initialiser and not from scene data.
    auto touch = r.Add<FingersTouch>("FingersTouch");
    TapHandlerFields(touch).Fields({{"anim", &FingersTouch::anim},
                                    {"toogleObject", &FingersTouch::toogleObject},
                                    {"setActiveObject", &FingersTouch::setActiveObject},
                                    {"setInActiveObject", &FingersTouch::setInActiveObject},
                                    {"toogle", &FingersTouch::toogle},
                                    {"isSetActiveObject", &FingersTouch::isSetActiveObject},
                                    {"playAudioNr", &FingersTouch::playAudioNr},
                                    {"isPanda", &FingersTouch::isPanda}});
    r.Add<SpriteTouch>("SpriteTouch")
        .Fields({{"anim", &SpriteTouch::anim},
                 {"toogleObject", &SpriteTouch::toogleObject},
                 {"toogle", &SpriteTouch::toogle},
                 {"playAudioNr", &SpriteTouch::playAudioNr},
                 {"isPanda", &SpriteTouch::isPanda}});
    auto buttons = r.Add<FingersTouchButtons>("FingersTouchButtons");
    TapHandlerFields(buttons)
        .Fields({{"camTargetAnim", &FingersTouchButtons::camTargetAnim},
                 {"arrowCharButtonanim", &FingersTouchButtons::arrowCharButtonanim},
                 {"isCharacter", &FingersTouchButtons::isCharacter},
                 {"playAudioNr", &FingersTouchButtons::playAudioNr},
                 {"isarrowButton", &FingersTouchButtons::isarrowButton}})
        .Ops({{"EnableButton", &FingersTouchButtons::EnableButton},
              {"PlayButtonSound", &FingersTouchButtons::PlayButtonSound}});
    auto tiles = r.Add<FingersTouchStartScene>("FingersTouchStartScene");
    TapHandlerFields(tiles).Fields({{"sceneNumber", &FingersTouchStartScene::sceneNumber},
                                    {"playAudioNr", &FingersTouchStartScene::playAudioNr}});
}

} // namespace game
