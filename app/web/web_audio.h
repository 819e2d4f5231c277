// Sound in the browser: the shared mixer (platform/audio/mixer.h), pulled by
// a Web Audio ScriptProcessor on the page's main thread (web_audio.js).
//
// - The mixer runs at the clips' own rate (22.05 kHz): nothing is resampled
//   at load, and the browser converts to the device's rate on output.
// - Clips are decoded after the first frame is on screen, in the decoder
//   worker (off_thread.h), so sound costs no frame its decoding. Music stays compressed
//   until a scene that names it loads, and is dropped when it goes. What the game asks to play
//   meanwhile is held: clip voices (music) start once their clips are in,
//   one-shots of that time are dropped.
// - Browsers start audio only after a user gesture, so the AudioContext is
//   made on the first touch, click or key. Until then the shell advances the
//   mixer by the game time that passed (and drops what it mixed), so a tune
//   is heard from where the game is when sound comes on.
#pragma once

#include <string>

namespace sp {
class Engine;
}

namespace sp::web {

/// Makes the engine's audio backend and lists the catalog's clips found under
/// `root`/assets. Call after the scene index is loaded, before scene 0.
void StartAudio(Engine& engine, const std::string& root);
/// Called once per tick: keeps a silent mixer in step with game time.
void AudioAfterTick();
/// Called once per display frame after drawing: sends the clips to the decoder worker, once.
void AudioAfterFrame();
/// Clips still to decode (AudioAfterFrame has work for the coming frames).
bool AudioLoading();
/// The sound files are in the file system now (they are fetched after the first frame).
void SoundFilesArrived();
/// Called as scene `index` loads: its music is decoded, other music dropped.
void AudioForScene(Engine& engine, int index);
/// Asked before scene `index` loads: false while its music is still being
/// decoded off the main thread (asked for by the first call), so that the
/// load itself decodes nothing. True once it is (or could not be: the load
/// then decodes it and says what is wrong).
bool MusicReadyFor(Engine& engine, int index);

} // namespace sp::web
