#include "game/navigation/fingers_touch.h"

#include "game/shared/audio_manager.h"
#include "game/shared/panda.h"

namespace game {

namespace {

// Flips `state` and shows the object when it was off, hides it when it was on.
void Toggle(const sp::Ref<sp::SceneObject>& object, bool& state) {
    const bool old = state;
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
    if (player && player->isPlaying()) return;
    table->PlaySound(nr);
}

void Play(int nr) {
    if (AudioManager* table = AudioManager::MyInstance()) table->PlaySound(nr);
}

void Tickle() {
    if (Panda* panda = Panda::MyInstance()) panda->PlayTickle();
}

} // namespace

void FingersTouch::EndAction() {
    if (toogle) {
        Toggle(toogleObject, toogleBool);
        PlayWhenSilent(playAudioNr);
    }
    if (isSetActiveObject) {
        SetActive(setActiveObject, true);
        SetActive(setInActiveObject, false);
    }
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
    if (sp::Animator* a = anim.get()) {
        a->SetTrigger("Activate");
        Play(playAudioNr);
    }
    if (isPanda) Tickle();
}

void RegisterTappableObjects(sp::Registry& r) {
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
}

} // namespace game
