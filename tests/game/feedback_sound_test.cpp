// The game-scene sound table: clips replace each other, one-shots overlap,
// numbers outside the table or empty entries play nothing.
#include "game/shared/audio_manager.h"
#include "harness.h"

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

constexpr int kPandaScene = 0; // fixture "feedback": sounds cheer0, cheer1, "", no

// Records the kind of each voice as well as its clip, because replacing the clip and overlapping a
// one-shot differ only in these flags and in whether a stop comes first.
struct Mixer : sp::AudioBackend {
    std::vector<std::string> calls;
    void StartVoice(const void*, const std::string& clip, bool oneShot, bool, float) override {
        calls.push_back((oneShot ? "one-shot " : "clip ") + clip);
    }
    void StopVoices(const void*, bool alsoOneShots) override {
        calls.push_back(alsoOneShots ? "stop all" : "stop clip");
    }
};

} // namespace

TEST(SoundTable, ClipsReplaceEachOtherOneShotsOverlapAndBadNumbersPlayNothing) {
    Harness h(FixtureRoot("feedback"));
    h.Load(kPandaScene);
    Mixer mixer;
    h.engine->SetAudioBackend(&mixer);
    game::AudioManager* table = game::AudioManager::MyInstance();
    ASSERT_NE(table, nullptr);
    using V = std::vector<std::string>;

    table->PlaySound(0);
    table->PlaySound(1);
    // Each PlaySound stops the clip voice before it starts the new one, even the first time. That
    // stop leaves one-shots alone.
    EXPECT_EQ(mixer.calls, (V{"stop clip", "clip cheer0", "stop clip", "clip cheer1"}))
        << "only the second sounds";
    mixer.calls.clear();
    table->PlayOneShotSound(3);
    table->PlayOneShotSound(0);
    EXPECT_EQ(mixer.calls, (V{"one-shot no", "one-shot cheer0"})) << "both heard, the clip untouched";
    EXPECT_TRUE(table->Audiosource()->isPlaying());
    EXPECT_EQ(table->Audiosource()->clipName(), "cheer1");
    mixer.calls.clear();
    // Entry 2 is the empty name, 4 is one past the last of the four entries and -1 lies below the
    // first. Not even a stop may reach the mixer, so cheer1 keeps playing.
    for (int nr : {2, 4, -1}) {
        table->PlaySound(nr);
        table->PlayOneShotSound(nr);
    }
    EXPECT_TRUE(mixer.calls.empty());
    table->StopPlaySound();
    EXPECT_EQ(mixer.calls, V{"stop all"});
    EXPECT_FALSE(table->Audiosource()->isPlaying());
    table->StopPlaySound(); // nothing plays: nothing happens
    // The mixer is a local declared after the harness and is destroyed before it, so the engine
    // must let go of it first.
    h.engine->SetAudioBackend(nullptr);

    // A Ref, not the raw pointer, because the reload destroys this table and the test then has to
    // ask whether it is gone.
    sp::Ref<game::AudioManager> old = table->ref<game::AudioManager>();
    h.engine->LoadScene(kPandaScene);
    h.Tick();
    EXPECT_FALSE(old);
    EXPECT_NE(game::AudioManager::MyInstance(), nullptr)
        << "the first access after a load finds the new table";
    EXPECT_EQ(game::AudioManager::MyInstance(), h.engine->FindObjectOfType<game::AudioManager>());
}
