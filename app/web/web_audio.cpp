#include "app/web/web_audio.h"

#include "app/web/off_thread.h"

#include "platform/audio/decode.h"
#include "platform/audio/mixer.h"
#include "platform/core/data_file.h"
#include "platform/core/engine.h"
#include "platform/core/library.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <vector>

extern "C" {
// web_audio.js
void sp_web_audio_install(int sampleRate, int bufferFrames, float* buffer);
int sp_web_audio_running();
}

namespace sp::web {
namespace {

constexpr int kRate = 22050;          // the rate the clips are made at
constexpr int kBufferFrames = 1024;   // ~46 ms at 22.05 kHz: no gaps on slow tablets
constexpr int kClipsReadPerFrame = 4; // sound files read (and sent to the decoder) per display frame

struct ClipFile {
    std::string name, path; ///< path: the clip's source under the folder, for messages
    std::string folder, source;
    bool music = false; // held compressed, decoded while a scene plays it
};

/// The engine's backend: forwards to the mixer once its clips are in, holds
/// the clip voices asked for before that.
class WebBackend : public AudioBackend {
  public:
    struct Held {
        const void* player;
        std::string clip;
        bool loop;
        float volume;
    };
    Mixer* mixer = nullptr; // null while clips are still loading
    std::vector<Held> held;

    void StartVoice(const void* player, const std::string& clip, bool oneShot, bool loop,
                    float volume) override {
        if (mixer) return mixer->StartVoice(player, clip, oneShot, loop, volume);
        if (oneShot) return; // a moment that has passed by the time sound is ready
        std::erase_if(held, [&](const Held& h) { return h.player == player; });
        held.push_back({player, clip, loop, volume});
    }
    void StopVoices(const void* player, bool alsoOneShots) override {
        if (mixer) return mixer->StopVoices(player, alsoOneShots);
        std::erase_if(held, [&](const Held& h) { return h.player == player; });
    }
    void Ready(Mixer* m) {
        mixer = m;
        for (const Held& h : held)
            mixer->StartVoice(h.player, h.clip, false, h.loop, h.volume);
        held.clear();
    }
};

WebBackend g_backend;
std::unique_ptr<Mixer> g_mixer;
std::vector<ClipFile> g_clips;
size_t g_nextClip = 0; // clips asked for
size_t g_clipsIn = 0;  // clips decoded (or found broken) so far
std::vector<float> g_buffer(size_t(kBufferFrames) * 2);
std::vector<float> g_scratch;
double g_owedFrames = 0; // mixer frames of game time not yet mixed while silent
float g_peak = 0;        // loudest sample sent to the page since the last look

void Log(const std::string& line) {
    std::fprintf(stderr, "audio: %s\n", line.c_str());
}

std::unique_ptr<Mixer> MakeMixer(int rate) {
    auto m = std::make_unique<Mixer>(rate);
    m->SetLog(Log);
    return m;
}

std::set<std::string> g_wanted; // what the running scene names (its music among it)
bool g_filesHere = false;       // the sound files have been fetched

bool LoadClip(Mixer& m, const ClipFile& c) {
    std::string bytes;
    if (FileFault f = ReadFileIn(c.folder, c.source, FileKind::Sound, bytes)) {
        Log(c.path + ": " + f.what + " (clip '" + c.name + "')");
        return false;
    }
    if (c.music) {
        if (bytes.empty()) {
            Log(c.path + ": cannot read the sound file of clip '" + c.name + "'");
            return false;
        }
        m.AddEncoded(c.name, std::move(bytes), c.path, Mixer::ClipRole::Music);
        return true;
    }
    PcmClip pcm;
    std::string error;
    if (!DecodeSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), c.path, &pcm, &error)) {
        Log(error);
        return false;
    }
    m.AddClip(c.name, pcm);
    return true;
}

std::map<int, std::set<std::string>> g_named; // what each scene names, read once (its files do not change)

const std::set<std::string>& NamedBy(Engine& engine, int index) {
    auto it = g_named.find(index);
    if (it == g_named.end()) it = g_named.emplace(index, engine.library().NamedStrings(index)).first;
    return it->second;
}

std::set<std::string> g_musicAsked;   // music on its way from the decoder worker
std::set<std::string> g_musicGivenUp; // music the worker could not decode: KeepDecoded's to say why

/// Asks the decoder worker for the music in `wanted` not decoded yet; true once none is left to wait for.
bool DecodeMusicAhead(const std::set<std::string>& wanted) {
    bool ready = true;
    for (const std::string& name : g_mixer->Undecoded(wanted)) {
        if (g_musicGivenUp.count(name)) continue;
        ready = false;
        if (!g_musicAsked.insert(name).second) continue;
        auto bytes = g_mixer->EncodedBytes(name);
        DecodeSoundOffThread(name, *bytes, [name, bytes](bool ok, PcmClip clip) {
            g_musicAsked.erase(name);
            if (!ok)
                g_musicGivenUp.insert(name);
            else if (g_mixer)
                g_mixer->AdoptDecoded(name, bytes, clip);
        });
    }
    return ready;
}

void KeepSceneMusic(Mixer& m) {
    std::vector<std::string> errors;
    m.KeepDecoded(g_wanted, &errors);
    for (const std::string& e : errors)
        Log(e);
}

} // namespace

void StartAudio(Engine& engine, const std::string& root) {
    for (const auto& [name, info] : engine.library().sounds().all()) {
        // The files arrive after the first frame (scene_fetch.h); a missing one is said when it is read.
        g_clips.push_back(
            {name, root + "/assets/" + info.source, root + "/assets", info.source, info.role == "music"});
    }
    // The longest clips last, so the short effects come in first.
    std::stable_sort(g_clips.begin(), g_clips.end(), [&](const ClipFile& a, const ClipFile& b) {
        auto& all = engine.library().sounds().all();
        return all.at(a.name).seconds < all.at(b.name).seconds;
    });
    g_mixer = MakeMixer(kRate);
    engine.SetAudioBackend(&g_backend);
    sp_web_audio_install(kRate, kBufferFrames, g_buffer.data());
}

void SoundFilesArrived() {
    g_filesHere = true;
}

void AudioAfterFrame() {
    if (!g_mixer || g_backend.mixer || !g_filesHere) return;
    // The effects go to the decoder worker, a few files read a frame, so no
    // frame decodes one; the tunes are only read here. A clip the worker
    // could not decode is decoded here instead, which says what is wrong with it.
    for (int sent = 0; sent < kClipsReadPerFrame && g_nextClip < g_clips.size(); ++sent) {
        const ClipFile& c = g_clips[g_nextClip++];
        std::string bytes;
        if (c.music || ReadFileIn(c.folder, c.source, FileKind::Sound, bytes) || bytes.empty()) {
            LoadClip(*g_mixer, c);
            ++g_clipsIn;
            continue;
        }
        DecodeSoundOffThread(c.path, bytes, [c](bool ok, PcmClip pcm) {
            ++g_clipsIn;
            if (!g_mixer) return;
            if (ok)
                g_mixer->AddClip(c.name, pcm);
            else
                LoadClip(*g_mixer, c);
        });
    }
    if (g_clipsIn < g_clips.size() || !DecodeMusicAhead(g_wanted)) return;
    KeepSceneMusic(*g_mixer);
    g_backend.Ready(g_mixer.get());
}

bool AudioLoading() {
    return g_mixer && !g_backend.mixer;
}

void AudioForScene(Engine& engine, int index) {
    try {
        g_wanted = NamedBy(engine, index);
    } catch (const std::exception& e) {
        Log(e.what());
        g_wanted.clear();
    }
    if (g_mixer && g_backend.mixer) KeepSceneMusic(*g_mixer);
    g_musicGivenUp.clear();
}

bool MusicReadyFor(Engine& engine, int index) {
    // Before every clip is in, the scene's music is decoded once they are (AudioAfterFrame).
    if (!g_mixer || !g_backend.mixer) return true;
    try {
        return DecodeMusicAhead(NamedBy(engine, index));
    } catch (const std::exception&) {
        return true; // the load says what is wrong
    }
}

void AudioAfterTick() {
    if (!g_mixer || sp_web_audio_running()) return;
    g_owedFrames += double(g_mixer->sampleRate()) / Engine::kTicksPerSecond;
    int frames = int(g_owedFrames);
    g_owedFrames -= frames;
    g_scratch.clear();
    g_mixer->Render(frames, g_scratch);
}

} // namespace sp::web

/// Called by the ScriptProcessor: mixes `frames` frames into the shared buffer.
extern "C" EMSCRIPTEN_KEEPALIVE void sp_web_audio_fill(int frames) {
    using namespace sp::web;
    frames = std::min(frames, kBufferFrames);
    if (g_mixer)
        g_mixer->Mix(g_buffer.data(), frames);
    else
        std::fill(g_buffer.begin(), g_buffer.begin() + frames * 2, 0.0f);
    for (int i = 0; i < frames * 2; ++i)
        g_peak = std::max(g_peak, std::fabs(g_buffer[size_t(i)]));
}

/// The page opened sound at another rate than asked: a mixer for that rate
/// replaces the first, with every clip decoded again (what was playing stops).
extern "C" EMSCRIPTEN_KEEPALIVE void sp_web_audio_reopen(int rate) {
    using namespace sp::web;
    if (!g_mixer || g_mixer->sampleRate() == rate) return;
    auto fresh = MakeMixer(rate);
    bool ready = g_backend.mixer != nullptr;
    for (size_t i = 0; i < g_nextClip; ++i)
        LoadClip(*fresh, g_clips[i]);
    if (ready) KeepSceneMusic(*fresh);
    g_mixer = std::move(fresh);
    if (ready) g_backend.mixer = g_mixer.get();
}

/// Frames the mixer has produced so far, heard or not (tests: Module.sortplayAudio()).
extern "C" EMSCRIPTEN_KEEPALIVE double sortplay_audio_frames() {
    using namespace sp::web;
    return g_mixer ? double(g_mixer->framesMixed()) : 0;
}

/// The loudest sample sent to Web Audio since the last call (tests: Module.sortplayAudio()).
extern "C" EMSCRIPTEN_KEEPALIVE double sortplay_audio_peak() {
    double p = sp::web::g_peak;
    sp::web::g_peak = 0;
    return p;
}

/// True once every clip is decoded and the mixer plays what the game asks for.
extern "C" EMSCRIPTEN_KEEPALIVE int sortplay_audio_ready() {
    return sp::web::g_backend.mixer ? 1 : 0;
}
