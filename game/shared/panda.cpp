#include "game/shared/panda.h"

#include <string>

namespace game {

namespace {

// Every call is also reported on its own, so a trace shows what the games asked
// of the panda even where a cheer is blocked or the panda has no animations.
void Report(Panda& p, const char* call) {
    sp::engine().Emit(sp::TraceEvent("panda").Str("object", p.gameObject().name).Str("call", call));
}

} // namespace

// ---- Panda ---------------------------------------------------------------------------

void Panda::Start() {
    animator = sp::RefTo(GetComponent<sp::Animator>());
    audioS = sp::RefTo(GetComponent<sp::AudioSource>());
}

void Panda::PlayRandomAnim() {
    Report(*this, "PlayRandomAnim");
    // 1 to `animations`, both ends included; an empty range yields 1. The draw is
    // made even when the cheer is blocked, so blocked drops use up random numbers.
    const int a = sp::engine().random().Range(1, animations + 1);
    sp::Animator* anim = animator.get();
    if (!anim || anim->IsTag(kFinishedTag)) return;
    sp::engine().Log(std::to_string(a));
    if (a >= 1 && a <= kCheerTriggers) anim->SetTrigger("happy" + std::to_string(a));
}

void Panda::PlayNo() {
    Report(*this, "PlayNo");
    StopVoice();
    if (sp::Animator* anim = animator.get()) anim->Play("PandaNO");
}

void Panda::PlayTickle() {
    Report(*this, "PlayTickle");
    StopVoice();
    if (sp::Animator* anim = animator.get()) anim->Play("Tickle");
}

void Panda::PlayCompleteGame() {
    Report(*this, "PlayCompleteGame");
    sp::Animator* anim = animator.get();
    // A cheer set by a drop just before must not fire after the jump.
    if (anim)
        for (int k = 1; k <= kCheerTriggers; ++k)
            anim->ResetTrigger("happy" + std::to_string(k));
    StopVoice();
    if (anim) anim->Play("PandaGameCompleteJump");
}

void Panda::PlayHappySound(int nr) {
    Speak(happysounds, nr, "PlayHappySound");
}
void Panda::PlayOtherSound(int nr) {
    Speak(othersounds, nr, "PlayOtherSound");
}

void Panda::StopVoice() {
    if (sp::AudioSource* voice = audioS.get()) voice->Stop();
}

void Panda::Speak(const std::vector<sp::ClipName>& clips, int nr, const char* call) {
    StopVoice();
    sp::AudioSource* voice = audioS.get();
    if (!voice || nr < 0 || nr >= int(clips.size()) || clips[size_t(nr)].name.empty()) return;
    voice->PlayOneShot(clips[size_t(nr)].name);
    sp::engine().Emit(sp::TraceEvent("sound")
                          .Str("object", name())
                          .Str("call", call)
                          .Int("nr", nr)
                          .Str("clip", clips[size_t(nr)].name));
}

// ---- PandaStartScene ---------------------------------------------------------------------

void PandaStartScene::Start() {
    animator = sp::RefTo(GetComponent<sp::Animator>());
    StartRoutine(StartWaving(kFirstWaveSeconds));
}

void PandaStartScene::Wave() {
    if (sp::Animator* anim = animator.get()) anim->SetTrigger("Wave");
}

// The two sequences hand over to each other, so only one runs at a time.
sp::Routine PandaStartScene::StartWaving(float time) {
    co_await sp::Wait{time};
    Wave();
    StartRoutine(StartWavingAgain(kShortPauseSeconds));
}

sp::Routine PandaStartScene::StartWavingAgain(float time) {
    co_await sp::Wait{time};
    Wave();
    StartRoutine(StartWaving(kLongPauseSeconds));
}

void RegisterPanda(sp::Registry& r) {
    r.Add<Panda>("Panda")
        .Fields({{"animations", &Panda::animations},
                 {"happysounds", &Panda::happysounds},
                 {"othersounds", &Panda::othersounds}})
        .Ops({{"PlayRandomAnim", &Panda::PlayRandomAnim},
              {"PlayNo", &Panda::PlayNo},
              {"PlayTickle", &Panda::PlayTickle},
              {"PlayCompleteGame", &Panda::PlayCompleteGame},
              {"PlayHappySound", &Panda::PlayHappySound},
              {"PlayOtherSound", &Panda::PlayOtherSound}});
    r.Add<PandaStartScene>("PandaStartScene");
}

} // namespace game
