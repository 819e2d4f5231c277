/*
 * Plays clips by number for two components that share the SoundTable functions. A request is
 * looked up in Entry, passed to the player and then reported, so a "sound" event means that the
 * player was really called. Each component takes the player from its own scene object in Awake;
 * without one, play requests return quietly.
 */
#include "game/shared/audio_manager.h"

namespace game {

namespace {
// A number the table has no clip for plays nothing; the trace says so, so that
// the scene checker can tell a scene whose code plays a sound its table lacks.
const sp::ClipName* Entry(const sp::Component& table, const std::vector<sp::ClipName>& sounds, int nr) {
    // The range tests must come before the indexing, since a negative number would turn into a
    // huge size_t. With three clips, 0 to 2 are in range, and an entry there still counts as
    // missing if its name is empty.
    if (nr < 0 || nr >= int(sounds.size()) || sounds[size_t(nr)].name.empty()) {
        sp::engine().Emit(
            sp::TraceEvent("sound_missing").Str("object", table.gameObject().name).Int("nr", nr));
        return nullptr;
    }
    // Points into the caller's vector, so it holds only while that vector is unchanged; both
    // callers use it at once.
    return &sounds[size_t(nr)];
}
// The call name tells the trace which operation was used, as the number alone would not.
void Report(sp::Component& table, const char* call, int nr) {
    sp::engine().Emit(
        sp::TraceEvent("sound").Str("object", table.gameObject().name).Str("call", call).Int("nr", nr));
}
// Gives an empty reference when the object has no player, which the null checks in the play and
// stop functions then catch.
sp::Ref<sp::AudioSource> OwnPlayer(sp::Component& c) {
    auto* p = c.GetComponent<sp::AudioSource>();
    return p ? p->ref<sp::AudioSource>() : sp::Ref<sp::AudioSource>();
}
} // namespace

void SoundTable::PlaySound(sp::Component& table, const std::vector<sp::ClipName>& sounds,
                           sp::AudioSource* player, int nr) {
    // The lookup comes before the player check, so a missing clip is traced even on an object
    // without a player.
    const sp::ClipName* clip = Entry(table, sounds, nr);
    if (!clip || !player) return;
    // The clip has to be set before Play, which takes no clip of its own.
    player->SetClip(clip->name);
    player->Play();
    Report(table, "PlaySound", nr);
}

void SoundTable::PlayOneShotSound(sp::Component& table, const std::vector<sp::ClipName>& sounds,
                                  sp::AudioSource* player, int nr) {
    const sp::ClipName* clip = Entry(table, sounds, nr);
    if (!clip || !player) return;
    player->PlayOneShot(clip->name);
    Report(table, "PlayOneShotSound", nr);
}

void AudioManager::Awake() {
    audiosource = OwnPlayer(*this);
}
void AudioManager::PlaySound(int nr) {
    SoundTable::PlaySound(*this, sounds, audiosource.get(), nr);
}
void AudioManager::PlayOneShotSound(int nr) {
    SoundTable::PlayOneShotSound(*this, sounds, audiosource.get(), nr);
}
// Stopping concerns the player and not a table entry, so the event carries a null number; without
// a player nothing is reported.
void AudioManager::StopPlaySound() {
    if (auto* p = audiosource.get()) {
        p->Stop();
        sp::engine().Emit(
            sp::TraceEvent("sound").Str("object", name()).Str("call", "StopPlaySound").Null("nr"));
    }
}

void AudioManagerStartScene::Awake() {
    audiosource = OwnPlayer(*this);
}
void AudioManagerStartScene::PlaySound(int nr) {
    SoundTable::PlaySound(*this, sounds, audiosource.get(), nr);
}
void AudioManagerStartScene::PlayOneShotSound(int nr) {
    SoundTable::PlayOneShotSound(*this, sounds, audiosource.get(), nr);
}

void RegisterAudioManagers(sp::Registry& r) {
    r.Add<AudioManager>("AudioManager")
        .Field("sounds", &AudioManager::sounds)
        .Op("PlaySound", &AudioManager::PlaySound)
        .Op("PlayOneShotSound", &AudioManager::PlayOneShotSound)
        .Op("StopPlaySound", &AudioManager::StopPlaySound);
    // dontDestroy is not declared in this class but inherited from the Singelton base.
    r.Add<AudioManagerStartScene>("AudioManagerStartScene")
        .Field("dontDestroy", &AudioManagerStartScene::dontDestroy)
        .Field("sounds", &AudioManagerStartScene::sounds)
        .Op("PlaySound", &AudioManagerStartScene::PlaySound)
        .Op("PlayOneShotSound", &AudioManagerStartScene::PlayOneShotSound);
}

} // namespace game
