// The panda: the cheer draw and what blocks it, the completion jump dropping
// pending cheers, the voice that each reaction cuts, and the start-scene wave.
#include "game/shared/panda.h"
#include "harness.h"

#include <map>
#include <set>

using testing_support::FixtureRoot;
using testing_support::Harness;

namespace {

constexpr int kPandaScene = 0, kStartPandaScene = 1; // fixture "feedback"

/// Voices as the mixer sees them, in order: "start <clip>" and "stop".
struct VoiceRecorder : sp::AudioBackend {
    std::vector<std::string> calls;
    void StartVoice(const void*, const std::string& clip, bool, bool, float) override {
        calls.push_back("start " + clip);
    }
    void StopVoices(const void*, bool alsoOneShots) override {
        calls.push_back(alsoOneShots ? "stop" : "stop clip");
    }
};

struct PandaScene {
    explicit PandaScene(uint32_t seed = 1) : h(FixtureRoot("feedback"), seed) {
        h.Load(kPandaScene);
        h.Tick(); // the panda takes its animator and voice on start
        panda = game::Panda::MyInstance();
        anim = panda->animator.get();
    }
    Harness h;
    game::Panda* panda = nullptr;
    sp::Animator* anim = nullptr;
};

} // namespace

TEST(PandaCheer, DrawsOneToAnimationsAndCheersOnlyForOneToNine) {
    // animations -> the draws that may come up; a draw above 9 is logged but cheers with nothing.
    struct Case {
        int animations;
        int highest;
    } cases[] = {{0, 1}, {1, 1}, {9, 9}, {12, 12}};
    for (auto c : cases) {
        PandaScene s(7);
        s.panda->animations = c.animations;
        std::map<int, int> draws;
        for (int i = 0; i < 400; ++i) {
            size_t before = s.h.traced.size();
            s.panda->PlayRandomAnim();
            std::vector<nlohmann::json> logs, triggers;
            for (size_t k = before; k < s.h.traced.size(); ++k) {
                if (Harness::Matches(s.h.traced[k], "log", {})) logs.push_back(s.h.traced[k]);
                if (Harness::Matches(s.h.traced[k], "trigger", {})) triggers.push_back(s.h.traced[k]);
            }
            ASSERT_EQ(logs.size(), 1u) << "every unblocked cheer logs its draw";
            int a = std::stoi(logs[0]["text"].get<std::string>());
            draws[a]++;
            if (a <= 9) {
                ASSERT_EQ(triggers.size(), 1u);
                EXPECT_EQ(triggers[0]["name"], "happy" + std::to_string(a));
            } else {
                EXPECT_TRUE(triggers.empty()) << "draw " << a;
            }
            s.h.Tick();
        }
        EXPECT_EQ(draws.begin()->first, 1) << c.animations;
        EXPECT_EQ(draws.rbegin()->first, c.highest) << c.animations;
        EXPECT_EQ(int(draws.size()), c.highest) << "every value in range comes up";
    }
}

TEST(PandaCheer, AFinishedStateBlocksCheersButTheDrawIsStillMade) {
    // The same seed with and without the block for three drops: the fourth
    // drop draws the same number in both runs, so the blocked drops drew too.
    auto fourthDraw = [](bool block) {
        PandaScene s(3);
        if (block) s.anim->Play("PandaGameCompleteJump");
        EXPECT_EQ(s.anim->IsTag("Finished"), block);
        size_t before = s.h.lines.size();
        for (int i = 0; i < 3; ++i)
            s.panda->PlayRandomAnim();
        size_t cheers = 0;
        for (size_t k = before; k < s.h.lines.size(); ++k)
            cheers += s.h.events[k] == "trigger" || s.h.events[k] == "log";
        EXPECT_EQ(cheers, block ? 0u : 6u);
        s.h.Run(2.1); // the jump ends and with it the block
        if (block) {
            EXPECT_EQ(s.anim->currentState(), "Idle");
        }
        s.panda->PlayRandomAnim();
        const auto logs = s.h.Events("log");
        EXPECT_FALSE(logs.empty());
        return logs.back()["text"].get<std::string>();
    };
    EXPECT_EQ(fourthDraw(true), fourthDraw(false));
}

TEST(PandaCompleteGame, DropsACheerSetJustBeforeTheJump) {
    PandaScene s;
    s.panda->PlayRandomAnim(); // the drop's cheer trigger is still pending
    s.panda->PlayCompleteGame();
    for (int k = 1; k <= 9; ++k)
        EXPECT_FALSE(s.anim->HasTrigger("happy" + std::to_string(k)));
    std::set<std::string> entered;
    size_t before = s.h.traced.size();
    s.h.Run(1.9);
    for (size_t k = before; k < s.h.traced.size(); ++k)
        if (Harness::Matches(s.h.traced[k], "state", {}))
            entered.insert(s.h.traced[k]["name"].get<std::string>());
    EXPECT_TRUE(entered.empty()) << *entered.begin();
    EXPECT_EQ(s.anim->currentState(), "PandaGameCompleteJump");
}

TEST(PandaVoice, EachReactionCutsTheVoiceStillSounding) {
    PandaScene s;
    VoiceRecorder mixer;
    s.h.engine->SetAudioBackend(&mixer);
    s.panda->animations = 1; // always "happy1", whose animation speaks cheer clip 1 at 0.1 s
    s.panda->PlayRandomAnim();
    s.h.Run(0.2);
    EXPECT_EQ(mixer.calls, (std::vector<std::string>{"stop", "start cheer1"}));
    mixer.calls.clear();
    s.panda->PlayNo(); // its animation speaks other clip 0 at once
    EXPECT_EQ(mixer.calls, std::vector<std::string>{"stop"}) << "the cheer's voice is cut at once";
    EXPECT_EQ(s.anim->currentState(), "PandaNO");
    s.h.Tick();
    EXPECT_EQ(mixer.calls, (std::vector<std::string>{"stop", "stop", "start no"}));
    mixer.calls.clear();
    s.panda->PlayTickle();
    EXPECT_EQ(s.anim->currentState(), "Tickle");
    // Out of range and empty entries play nothing, after the stop.
    s.panda->PlayHappySound(2);
    s.panda->PlayHappySound(7);
    s.panda->PlayOtherSound(-1);
    EXPECT_EQ(mixer.calls, (std::vector<std::string>{"stop", "stop", "stop", "stop"}));
    s.h.engine->SetAudioBackend(nullptr);
}

TEST(PandaStartScene, WavesAfterHalfASecondThenAfterSixAndNineInTurn) {
    Harness h(FixtureRoot("feedback"));
    h.Load(kStartPandaScene);
    h.Run(32);
    EXPECT_EQ(h.Count("trigger"), h.Count("trigger", {{"name", "Wave"}})) << "only waves";
    // 0.5 s, 6.5 s, 15.5 s, 21.5 s, 30.5 s
    EXPECT_EQ(h.Frames("trigger", {{"name", "Wave"}}), (std::vector<int64_t>{30, 390, 930, 1290, 1830}));
}
