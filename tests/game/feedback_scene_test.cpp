// The slot scene with its real rewards, played to the end by autoplay: every
// correct drop fills the bar a step and makes the panda cheer (logged draw,
// trigger, animation, voice), and the completion window rains confetti.
#include "app/headless/runner.h"
#include "harness.h"

#include <sstream>

namespace {

std::vector<std::string> Lines(const std::string& trace, const std::string& fragment) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    for (std::string l; std::getline(in, l);)
        if (l.find(fragment) != std::string::npos) out.push_back(l);
    return out;
}

} // namespace

TEST(SlotSceneRewards, EveryDropIsRewardedAndTheEndRainsConfetti) {
    std::ostringstream out;
    headless::RunOptions o;
    o.root = testing_support::ProjectRoot();
    o.scene = 1;
    o.seed = 11;
    o.seconds = 120;
    o.autoplay = true;
    o.trace = &out;
    headless::RunResult r = headless::Run(o);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    ASSERT_TRUE(r.completed);
    const std::string trace = out.str();

    auto fills = Lines(trace, "\"ev\":\"fill\"");
    ASSERT_EQ(fills.size(), 12u) << "one step per picture of the pool";
    const std::string& last = fills.back();
    EXPECT_NEAR(std::stod(last.substr(last.find("\"value\":") + 8)), 1.0, 1e-5) << last;

    auto draws = Lines(trace, "\"ev\":\"log\"");
    auto cheers = Lines(trace, "\"object\":\"Panda\",\"name\":\"happy");
    EXPECT_EQ(draws.size(), 12u) << "nothing blocks the cheers in the slot game";
    EXPECT_EQ(cheers.size(), 12u) << "nine cheer animations: every draw cheers";
    EXPECT_GE(Lines(trace, "\"ev\":\"state\",\"object\":\"Panda\",\"name\":\"Cheer").size(), 1u);
    EXPECT_GE(Lines(trace, "\"object\":\"Panda\",\"call\":\"PlayHappySound\"").size(), 1u)
        << "the cheer animations speak through their events";

    auto opened = Lines(trace, "\"object\":\"ConfettiWindow\",\"value\":true");
    ASSERT_EQ(opened.size(), 1u);
    auto pieces = Lines(trace, "\"object\":\"ConfettiPiece(Clone)\",\"parent\":\"ConfettiWindow\"");
    // About 60 pieces a second over the 6 s before the start scene loads.
    EXPECT_NEAR(double(pieces.size()), 6 * 2 / 0.033, 60);
    EXPECT_LT(trace.find(opened[0]), trace.find(pieces[0]));
}
