// The feedback routine of the drag family; see drag_family.h.
#include "game/sorting/drag_family.h"

#include "game/shared/audio_manager.h"
#include "game/shared/panda.h"
#include "game/shared/xp_bar.h"
#include "game/sorting/pointer_starter.h"

namespace game {

namespace {
// kNoSound returns before the lookup, so a silent game never asks for the sound table.
void PlayFeedbackSound(SoundCall call, int nr) {
    if (nr == kNoSound) return;
    AudioManager* table = AudioManager::MyInstance();
    if (!table) return;
    if (call == SoundCall::OneShot)
        table->PlayOneShotSound(nr);
    else
        table->PlaySound(nr);
}
} // namespace

// Slot 0 marks an item the hint does not track, so such calls change nothing. Null arguments store
// empty references, which is how a slot is cleared.
void TellHintSlot(int slot, sp::SceneObject* item, sp::SceneObject* target) {
    if (slot < 1 || slot > 3) return;
    PointerStarter* ps = PointerStarter::MyInstance();
    if (!ps) return;
    ps->PosChild(slot) = item ? item->ref() : sp::Ref<sp::SceneObject>();
    ps->EmpyPlace(slot) = target ? target->ref() : sp::Ref<sp::SceneObject>();
}

void PlayGrab(const DropFeedback& f, bool& enableTransform) {
    // Cleared before the hint test, so a game without hints also stops the slide.
    enableTransform = false;
    PointerStarter* ps = f.hint ? PointerStarter::MyInstance() : nullptr;
    if (!ps) return;
    ps->ActiveTimer(false);
    ps->ScreenTouched(true);
}

// The order matters: effects appear where the item was released because they are cloned before the
// snap moves it, and destruction comes last because the earlier steps still use the handler and
// its transform.
void PlayCorrectDrop(const DropFeedback& f, const DroppedItem& item, const CorrectDropSteps& steps) {
    sp::Transform& t = item.handler.transform();
    if (steps.sortIntoContainer) steps.sortIntoContainer();
    if (f.cloneEffects) CloneEffects(item.effects, t.position());
    if (steps.tellController) steps.tellController();
    if (auto* s = XpBar::MyInstance()) s->FillBar();
    if (Panda* panda = f.cheer ? Panda::MyInstance() : nullptr) panda->PlayRandomAnim();
    for (int nr : f.correctSounds) {
        // The first kNoSound ends the list: {0, kNoSound} plays sound 0 alone, and a list starting
        // with kNoSound plays nothing.
        if (nr == kNoSound) break;
        PlayFeedbackSound(f.soundCall, nr);
    }
    if (f.snap) t.SetPosition({item.target.x, item.target.y, 0});
    if (PointerStarter* ps = f.hint ? PointerStarter::MyInstance() : nullptr) {
        ps->ScreenTouched(false);
        // Empties the hint's slot before its timer runs again, so no hint points at the item about
        // to be destroyed.
        TellHintSlot(item.hintSlot, nullptr, nullptr);
        ps->ActiveTimer(true);
        ps->TouchCountTime(f.hintRestartSeconds);
    }
    if (steps.afterSnap) steps.afterSnap();
    if (f.lockAfterCorrect && item.locked) *item.locked = true;
    sp::engine().Destroy(&item.handler.gameObject());
}

void PlayWrongDrop(const DropFeedback& f, const DroppedItem& item) {
    // Shares the cancel path for the hint restart and the slide, then adds the sound and head
    // shake that a cancelled touch goes without.
    PlayCancelledDrop(f, item.enableTransform);
    PlayFeedbackSound(f.soundCall, f.wrongSound);
    if (Panda* panda = f.headShake ? Panda::MyInstance() : nullptr) panda->PlayNo();
}

void PlayCancelledDrop(const DropFeedback& f, bool& enableTransform) {
    if (PointerStarter* ps = f.hint ? PointerStarter::MyInstance() : nullptr) {
        ps->ScreenTouched(false);
        ps->TouchCountTime(f.wrongHintSeconds);
        ps->ActiveTimer(true);
    }
    enableTransform = true;
}

} // namespace game
