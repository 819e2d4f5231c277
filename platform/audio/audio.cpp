/*
 * Keeps the catalog of sounds and runs the players that start and stop voices on the audio
 * backend. Play looks up the clip, asks the backend for a voice and notes the tick at which the
 * clip ends; isPlaying compares only that tick with the engine's frame, so it gives the same
 * answer with no backend or with the sound off. Settings are read when a voice starts, which is
 * why a change of the music setting has to be passed on through MusicSettingChanged.
 */
#include "platform/audio/audio.h"

#include "platform/core/engine.h"
#include "platform/core/json_file.h"
#include "platform/core/library.h"

#include <climits>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace sp {

using nlohmann::json;

void SoundCatalog::Load(const std::string& path) {
    json j = ReadJsonFileAt(path, FileKind::Catalog);
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object())
        throw LoadError(path + ": /clips: expected an object of clips by name");
    // Replaces the whole catalog, so pointers handed out by Find before this call are no longer
    // valid.
    clips_.clear();
    for (auto& [name, c] : j["clips"].items()) {
        std::string p = path + ": /clips/" + name;
        if (!c.is_object() || !c.contains("source") || !c["source"].is_string())
            throw LoadError(p + ": expected an object with a string \"source\"");
        if (!c.contains("seconds") || !c["seconds"].is_number() || c["seconds"].get<double>() <= 0)
            throw LoadError(p + "/seconds: expected the clip's length in seconds");
        // PathFault returns an empty string when it finds nothing wrong with the path.
        if (std::string fault = PathFault(c["source"].get<std::string>(), "assets"); !fault.empty())
            throw LoadError(p + "/source: " + fault);
        ClipInfo info{c["source"].get<std::string>(), c["seconds"].get<double>()};
        if (c.contains("role")) {
            const auto& role = c["role"];
            if (!role.is_string() || (role != "effect" && role != "voice" && role != "music"))
                throw LoadError(p + "/role: expected \"effect\", \"voice\" or \"music\"");
            info.role = role.get<std::string>();
        }
        if (c.contains("ducks") && !c["ducks"].is_boolean())
            throw LoadError(p + "/ducks: expected true or false");
        // A voice ducks the music even when its entry says "ducks": false.
        info.ducksMusic = info.role == "voice" || c.value("ducks", false);
        clips_[name] = std::move(info);
    }
}

const ClipInfo* SoundCatalog::Find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

namespace {
/// The grown-ups' settings on a clip: music on or off, the effects' step for the rest.
float SettingsGain(Engine& e, const ClipInfo& info) {
    const Settings& s = e.settings().get();
    if (info.role == "music") return s.music ? 1.0f : 0.0f;
    return s.EffectsGain();
}
} // namespace

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Play() {
    Engine& e = engine();
    const ClipInfo* info = e.library().sounds().Find(clip.name);
    // The old clip voice goes first, even when the new name is unknown, so a player never has two;
    // its one-shots sound on.
    if (auto* b = e.audioBackend()) b->StopVoices(this, false);
    if (!info) {
        clipEndTick_ = -1;
        return;
    }
    // Music off or the effects turned down: the player keeps time all the same.
    const float gain = SettingsGain(e, *info);
    if (auto* b = e.audioBackend(); b && gain > 0) b->StartVoice(this, clip.name, false, loop, volume * gain);
    // Rounded up so that the clip's last part tick still counts as playing: 1.01 s is 60.6 ticks
    // and ends after 61.
    clipEndTick_ = loop ? INT64_MAX : e.frame() + int64_t(std::ceil(info->seconds * Engine::kTicksPerSecond));
}

void AudioSource::Stop() {
    // OnDisable comes through here too, so the call must work without a current engine; then only
    // the timing is reset.
    if (Engine::HasCurrent())
        if (auto* b = engine().audioBackend()) b->StopVoices(this, true);
    clipEndTick_ = -1;
}

// Leaves clipEndTick_ alone, so one-shots never affect isPlaying. Unknown names are ignored.
void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    Engine& e = engine();
    const ClipInfo* info = e.library().sounds().Find(clipName);
    if (!info) return;
    const float gain = SettingsGain(e, *info);
    if (auto* b = e.audioBackend(); b && gain > 0)
        b->StartVoice(this, clipName, true, false, volume * volumeScale * gain);
}

// Turning the music off stops the voice but keeps clipEndTick_, so isPlaying stays true until the
// clip's end and turning it back on can find the clip and restart it. A clip that has run out
// meanwhile stays silent.
void AudioSource::MusicSettingChanged() {
    Engine& e = engine();
    const ClipInfo* info = e.library().sounds().Find(clip.name);
    if (!info || info->role != "music" || !isPlaying()) return;
    if (e.settings().get().music)
        Play();
    else if (auto* b = e.audioBackend())
        b->StopVoices(this, false);
}

bool AudioSource::isPlaying() const {
    return clipEndTick_ >= 0 && engine().frame() < clipEndTick_;
}

void RegisterAudioTypes(Registry& r) {
    r.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop);
}

} // namespace sp
