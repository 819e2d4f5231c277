// The slot scene with its real rewards, played to the end by autoplay: every
// correct drop fills the bar a step and makes the panda cheer (logged draw,
// trigger, animation, voice), and the completion window rains confetti.
#include "app/headless/runner.h"
#include "harness.h"

#include <sstream>

namespace {

using testing_support::Harness;

size_t NamesStartingWith(const std::vector<nlohmann::json>& events, const std::string& prefix) {
    size_t n = 0;
    for (auto& e : events)
        n += e.value("name", "").rfind(prefix, 0) == 0;
    return n;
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
    const auto trace = testing_support::ParseTrace(out.str());
    auto Events = [&](const std::string& ev, const nlohmann::json& fields = nlohmann::json::object()) {
        return Harness::Select(trace, ev, fields);
    };

    auto fills = Events("fill");
    ASSERT_EQ(fills.size(), 12u) << "one step per picture of the pool";
    EXPECT_NEAR(fills.back()["value"].get<double>(), 1.0, 1e-5) << fills.back();

    EXPECT_EQ(Events("log").size(), 12u) << "nothing blocks the cheers in the slot game";
    EXPECT_EQ(NamesStartingWith(Events("trigger", {{"object", "Panda"}}), "happy"), 12u)
        << "nine cheer animations: every draw cheers";
    EXPECT_GE(NamesStartingWith(Events("state", {{"object", "Panda"}}), "Cheer"), 1u);
    EXPECT_GE(Events("sound", {{"object", "Panda"}, {"call", "PlayHappySound"}}).size(), 1u)
        << "the cheer animations speak through their events";

    auto opened = Events("active", {{"object", "ConfettiWindow"}, {"value", true}});
    ASSERT_EQ(opened.size(), 1u);
    auto pieces = Events("clone", {{"object", "ConfettiPiece(Clone)"}, {"parent", "ConfettiWindow"}});
    // About 60 pieces a second over the 6 s before the start scene loads.
    EXPECT_NEAR(double(pieces.size()), 6 * 2 / 0.033, 60);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(opened[0]["frame"], pieces[0]["frame"]);
}
