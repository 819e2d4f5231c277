/*
 * Plays clips by their number in a table and traces each call. Both play methods look the number
 * up through Entry, which reports a missing clip, and then need the player that Awake stored.
 */
#include "game/shared/audio_manager.h"

namespace game {

namespace {
// A number the table has no clip for plays nothing; the trace says so, so that
// the scene checker can tell a scene whose code plays a sound its table lacks.
const sp::ClipName* Entry(const sp::Component& table, const std::vector<sp::ClipName>& sounds, int nr) {
    // With three clips, 0 to 2 are valid and 3 gives null. The negative test must come before the
    // index is cast to size_t.
    if (nr < 0 || nr >= int(sounds.size()) || sounds[size_t(nr)].name.empty()) {
        sp::engine().Emit(
            sp::TraceEvent("sound_missing").Str("object", table.gameObject().name).Int("nr", nr));
        return nullptr;
    }
    return &sounds[size_t(nr)];
}
void Report(sp::Component& table, const char* call, int nr) {
    sp::engine().Emit(
        sp::TraceEvent("sound").Str("object", table.gameObject().name).Str("call", call).Int("nr", nr));
}
} // namespace

template <class Base> void SoundTable<Base>::Awake() {
    audiosource = sp::RefTo(this->template GetComponent<sp::AudioSource>());
}

// Puts the clip on the player itself, whereas PlayOneShotSound passes just the name. Without a
// player nothing plays and no "sound" event is sent.
template <class Base> void SoundTable<Base>::PlaySound(int nr) {
    const sp::ClipName* clip = Entry(*this, sounds, nr);
    if (!clip || !audiosource) return;
    audiosource->SetClip(clip->name);
    audiosource->Play();
    Report(*this, "PlaySound", nr);
}

template <class Base> void SoundTable<Base>::PlayOneShotSound(int nr) {
    const sp::ClipName* clip = Entry(*this, sounds, nr);
    if (!clip || !audiosource) return;
    audiosource->PlayOneShot(clip->name);
    Report(*this, "PlayOneShotSound", nr);
}

// The method bodies are in this source file, so other files can link only to the bases
// instantiated here. A table with a new base needs its own line.
template class SoundTable<sp::Component>;
template class SoundTable<Singelton<AudioManagerStartScene>>;

void AudioManager::StopPlaySound() {
    if (auto* p = audiosource.get()) {
        p->Stop();
        sp::engine().Emit(
            sp::TraceEvent("sound").Str("object", name()).Str("call", "StopPlaySound").Null("nr"));
    }
}

// Takes the concrete type, so both tables share one set of names in scene data.
template <class T> void RegisterSoundTable(sp::TypeBuilder<T>& b) {
    b.Field("sounds", &T::sounds).Op("PlaySound", &T::PlaySound).Op("PlayOneShotSound", &T::PlayOneShotSound);
}

void RegisterAudioManagers(sp::Registry& r) {
    auto game = r.Add<AudioManager>("AudioManager");
    RegisterSoundTable(game);
    game.Op("StopPlaySound", &AudioManager::StopPlaySound);
    auto start = r.Add<AudioManagerStartScene>("AudioManagerStartScene");
    start.Field("dontDestroy", &AudioManagerStartScene::dontDestroy);
    RegisterSoundTable(start);
}

} // namespace game
