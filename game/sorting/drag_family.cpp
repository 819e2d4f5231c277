// The feedback routine of the drag family; see drag_family.h.
#include "game/sorting/drag_family.h"

#include "game/shared/audio_manager.h"
#include "game/shared/panda.h"
#include "game/shared/xp_bar.h"
#include "game/sorting/pointer_starter.h"

namespace game {

namespace {
void PlayFeedbackSound(SoundCall call, int nr) {
    if (nr == kNoSound) return;
    if (call == SoundCall::OneShot)
        AudioManager::MyInstance()->PlayOneShotSound(nr);
    else
        AudioManager::MyInstance()->PlaySound(nr);
}
} // namespace

void TellHintSlot(int slot, sp::SceneObject* item, sp::SceneObject* target) {
    if (slot < 1 || slot > 3) return;
    PointerStarter* ps = PointerStarter::MyInstance();
    ps->PosChild(slot) = item ? item->ref() : sp::Ref<sp::SceneObject>();
    ps->EmpyPlace(slot) = target ? target->ref() : sp::Ref<sp::SceneObject>();
}

void PlayGrab(const DropFeedback& f, bool& enableTransform) {
    enableTransform = false;
    if (!f.hint) return;
    PointerStarter* ps = PointerStarter::MyInstance();
    ps->ActiveTimer(false);
    ps->ScreenTouched(true);
}

void PlayCorrectDrop(const DropFeedback& f, const DroppedItem& item, const CorrectDropSteps& steps) {
    sp::Transform& t = item.handler.transform();
    if (steps.sortIntoContainer) steps.sortIntoContainer();
    if (f.cloneEffects) CloneEffects(item.effects, t.position());
    if (steps.tellController) steps.tellController();
    XpBar::MyInstance()->FillBar();
    if (f.cheer) Panda::MyInstance()->PlayRandomAnim();
    for (int nr : f.correctSounds) {
        if (nr == kNoSound) break;
        PlayFeedbackSound(f.soundCall, nr);
    }
    if (f.snap) t.SetPosition({item.target.x, item.target.y, 0});
    if (f.hint) {
        PointerStarter* ps = PointerStarter::MyInstance();
        ps->ScreenTouched(false);
        TellHintSlot(item.hintSlot, nullptr, nullptr);
        ps->ActiveTimer(true);
        ps->TouchCountTime(f.hintRestartSeconds);
    }
    if (steps.afterSnap) steps.afterSnap();
    if (f.lockAfterCorrect && item.locked) *item.locked = true;
    sp::engine().Destroy(&item.handler.gameObject());
}

void PlayWrongDrop(const DropFeedback& f, const DroppedItem& item) {
    PlayCancelledDrop(f, item.enableTransform);
    PlayFeedbackSound(f.soundCall, f.wrongSound);
    if (f.headShake) Panda::MyInstance()->PlayNo();
}

void PlayCancelledDrop(const DropFeedback& f, bool& enableTransform) {
    if (f.hint) {
        PointerStarter* ps = PointerStarter::MyInstance();
        ps->ScreenTouched(false);
        ps->TouchCountTime(f.wrongHintSeconds);
        ps->ActiveTimer(true);
    }
    enableTransform = true;
}

} // namespace game
