#include "app/native/native_audio.h"

#include "app/native/native_setup.h"
#include "platform/core/engine.h"
#include "platform/core/library.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <cstring>

namespace native {

namespace {

void AudioCallback(void* user, Uint8* stream, int bytes) {
    auto* audio = static_cast<Audio*>(user);
    audio->mixer->Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

#if defined(__linux__)
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

/// On a machine without a sound card ALSA's library prints its own errors,
/// a dozen lines, before SDL reports the failure in one; keep only SDL's.
void QuietAlsa() {
#if defined(__linux__)
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // The same instance SDL loads later; it stays loaded for the program's life.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
        if (auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
            setHandler(&IgnoreAlsaError);
    }
#endif
}

} // namespace

Audio::~Audio() {
    Wait();
}

void Audio::Open(sp::Engine& engine, const std::string& atlasDir, const std::string& root) {
    QuietAlsa();
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512; // about 11 ms at 48 kHz
    want.callback = &AudioCallback;
    want.userdata = this;
    std::string firstError;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 1) {
            // SDL does not fall back by itself when the real device is missing.
            SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (device) break;
        }
        if (firstError.empty()) firstError = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!device) {
        Log("no sound device (" + firstError + "), running silent");
        return;
    }
    if (std::strcmp(SDL_GetCurrentAudioDriver(), "dummy") == 0 && !firstError.empty())
        Log("no sound device (" + firstError + "), using SDL's dummy driver");
    mixer = std::make_unique<sp::Mixer>(have.freq);
    mixer->SetLog([](const std::string& line) { Log(line); });
    // Clips the asset build made, then the sources' own.
    const auto* sounds = &engine.library().sounds();
    clipReader_ = std::thread([this, sounds, atlasDir, root] {
        mixer->LoadCatalog(*sounds, {atlasDir, root + "/assets"}, &clipErrors_);
    });
}

void Audio::Start(sp::Engine& engine) {
    Wait();
    for (const std::string& e : clipErrors_)
        Log(e);
    if (!mixer) return;
    engine.SetAudioBackend(mixer.get());
    SDL_PauseAudioDevice(device, 0);
}

void Audio::Wait() {
    if (clipReader_.joinable()) clipReader_.join();
}

void Audio::KeepDecodedFor(sp::Engine& engine, int index) {
    if (!mixer) return;
    std::vector<std::string> errors;
    mixer->KeepDecoded(engine.library().NamedStrings(index), &errors);
    for (const std::string& e : errors)
        Log(e);
}

void Audio::Close() {
    Wait();
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    mixer.reset();
}

} // namespace native
