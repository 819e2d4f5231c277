// The native window hidden and shown again: the clock holds game time, the
// sound device pauses (the mixer is not asked for more, so the music stops
// where it was), and on return the game goes on with one tick, not a burst.
#include "app/native/native_visibility.h"

#include <gtest/gtest.h>

namespace {

void Silence(void*, Uint8* stream, int bytes) {
    SDL_memset(stream, 0, size_t(bytes));
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(NativeVisibility, HiddenWindowPausesSoundAndGameTimeAndComesBackWithoutAJump) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Silence;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    ASSERT_NE(device, 0u) << SDL_GetError();
    SDL_PauseAudioDevice(device, 0);

    sp::FixedStepClock clock;
    native::NativeVisibility visibility(clock, device);
    double now = 100;
    EXPECT_EQ(clock.Frame(now), 1);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(clock.Frame(now += 1.0 / 60), 1);

    struct Step {
        const char* what;
        Uint8 event;
        bool hidden, shownAgain;
    };
    const Step steps[] = {
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, true, false},
        {"exposed while minimised: nothing changes", SDL_WINDOWEVENT_EXPOSED, true, false},
        {"restored", SDL_WINDOWEVENT_RESTORED, false, true},
        {"restored twice: nothing new", SDL_WINDOWEVENT_RESTORED, false, false},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, true, false},
        {"shown", SDL_WINDOWEVENT_SHOWN, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(visibility.Handle(WindowEvent(s.event)), s.shownAgain);
        EXPECT_EQ(visibility.hidden(), s.hidden);
        EXPECT_EQ(SDL_GetAudioDeviceStatus(device), s.hidden ? SDL_AUDIO_PAUSED : SDL_AUDIO_PLAYING);
        // Ten seconds pass in the window's new state.
        int ticks = 0;
        for (int i = 0; i < 600; ++i)
            ticks += clock.Frame(now += 1.0 / 60);
        // Hidden: no game time at all; seen: one tick a frame, the first one too.
        EXPECT_EQ(ticks, s.hidden ? 0 : 600);
    }
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace
