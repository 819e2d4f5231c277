// The headless runner's contract: input scripts, autoplay, determinism, dumps.
#include "app/headless/runner.h"
#include "harness.h"

#include <sstream>

namespace {
headless::RunOptions Options(int scene, uint32_t seed, double seconds) {
    headless::RunOptions o;
    o.root = testing_support::ProjectRoot();
    o.scene = scene;
    o.seed = seed;
    o.seconds = seconds;
    return o;
}
} // namespace

TEST(InputScript, MalformedLinesAreRejectedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"1.0 tap 10", "line 1: tap takes X Y"},
        {"# ok\n\n2 drag 0 0 5 5", "line 3: drag takes X0 Y0 X1 Y1 D"},
        {"1 drag 0 0 5 5 0", "line 1: a drag lasts more than 0 seconds"},
        {"1 poke 3 4", "line 1: unknown event 'poke'"},
        {"tap 1 2", "line 1: expected a time"},
        {"-1 tap 1 2", "line 1: the time must be"},
        {"1 tap 1 2 3", "line 1: unexpected '3'"},
        {"1 key", "line 1: key takes a key name"},
        {"nan tap 1 2", "line 1:"},
        // Found by fuzzing: sizes that made the script take gigabytes or overflow a frame number.
        {"1e300 tap 1 2", "line 1: the time must be at most"},
        {"1 drag 0 0 5 5 1e9", "line 1: a drag lasts at most"},
        {"1 tap 1e39 2", "line 1: positions must lie"},
        {"1 size 844", "line 1: size takes W H"},
        {"1 size 0 390", "line 1: a window size is from 1 to 8192"},
    };
    for (const Case& c : cases) {
        headless::InputScript s;
        std::string err;
        EXPECT_FALSE(s.Parse(c.text, &err)) << c.text;
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err;
    }
    std::string longDrags;
    for (int i = 0; i < 30; ++i)
        longDrags += "0 drag 0 0 5 5 600\n";
    headless::InputScript tooLong;
    std::string tooLongError;
    EXPECT_FALSE(tooLong.Parse(longDrags, &tooLongError));
    EXPECT_NE(tooLongError.find("line 28: the script moves fingers for more than"), std::string::npos)
        << tooLongError;
    headless::InputScript ok;
    std::string err;
    EXPECT_TRUE(ok.Parse("# a comment\n0.5 tap 10 20  # trailing\n1 drag 0 0 100 0 0.5\n2 key G\n", &err))
        << err;
    EXPECT_EQ(ok.Frame(30).fingers.size(), 1u);
    EXPECT_EQ(ok.Frame(120).keys, std::vector<std::string>{"g"});
    EXPECT_EQ(ok.Frame(90).fingers.at(0).position.x, 100);
}

TEST(Runner, AutoplayCompletesTheSlotGameAndIsDeterministic) {
    std::string traces[2];
    for (auto& t : traces) {
        std::ostringstream out;
        auto o = Options(1, 7, 120);
        o.autoplay = true;
        o.trace = &out;
        headless::RunResult r = headless::Run(o);
        EXPECT_EQ(r.exitCode, 0) << r.message;
        EXPECT_TRUE(r.completed);
        t = out.str();
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_FALSE(
        testing_support::Harness::Select(testing_support::ParseTrace(traces[0]), "scene", {{"index", 0}})
            .empty());
    std::ostringstream other;
    auto o = Options(1, 8, 120);
    o.autoplay = true;
    o.trace = &other;
    headless::Run(o);
    EXPECT_NE(other.str(), traces[0]) << "another seed deals another order";
}

// A script can turn the window: taller than wide the game waits (its frames do
// not tick, as in the shells) and the turn cancels the drag under way, whose
// lift came in portrait: no drop is judged. The wrong drop without the turn
// plays sound 1 (the slot game's head-shake golden picture).
TEST(Runner, ASizeTallerThanWideHoldsTheGameAndCancelsTheDrag) {
    for (bool turned : {false, true}) {
        std::ostringstream out;
        auto o = Options(1, 1, 6);
        o.inputText = "2.2 drag 402 342 1500 900 1.0\n";
        if (turned) o.inputText += "2.6 size 390 844\n3.6 size 844 390\n";
        o.trace = &out;
        std::vector<int64_t> frames;
        o.afterTick = [&](sp::Engine& e, int64_t) { frames.push_back(e.frame()); };
        headless::RunResult r = headless::Run(o);
        ASSERT_EQ(r.exitCode, 0) << r.message;
        const auto events = testing_support::ParseTrace(out.str());
        EXPECT_EQ(testing_support::Harness::Select(events, "sound", {{"nr", 1}}).size(), turned ? 0u : 1u);
        EXPECT_EQ(frames.size(), turned ? 300u : 360u) << "a second in portrait runs no tick";
    }
}

TEST(Runner, AutoplayThatCannotFinishFailsWithAReason) {
    auto o = Options(1, 1, 3);
    o.autoplay = true;
    headless::RunResult r = headless::Run(o);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.message.find("did not complete"), std::string::npos);
}

TEST(Runner, DumpListsEveryLiveObjectWithScreenPlacement) {
    std::ostringstream dump;
    auto o = Options(1, 1, 2.5);
    o.dumpAt = {2.2};
    o.dump = &dump;
    EXPECT_EQ(headless::Run(o).exitCode, 0);
    std::string d = dump.str();
    EXPECT_NE(d.find("{\"name\":\"POS2\",\"parent\":null,\"tag\":\"Untagged\",\"active\":true,\"world\":[0.0,"
                     "13.2,0.0],\"screen\":[960.0,342.0]"),
              std::string::npos)
        << d.substr(0, 2000);
    EXPECT_NE(d.find("\"name\":\"Item(Clone)\",\"parent\":\"POS1\""), std::string::npos);
    EXPECT_NE(d.find("\"components\":[\"SpriteRenderer\",\"BoxCollider2D\",\"FingersTouchPos\"]"),
              std::string::npos);
}

TEST(Runner, BadArgumentsAndAMissingSceneAreReported) {
    headless::RunOptions o;
    std::vector<std::string> extra;
    std::string err;
    const char* bad[][3] = {{"x", "--scene", "one"}, {"x", "--seconds", "-1"}, {"x", "--bogus", "1"}};
    for (auto& argv : bad)
        EXPECT_FALSE(headless::ParseArgs(3, const_cast<char**>(argv), o, extra, &err));
    auto opt = Options(42, 1, 1);
    headless::RunResult r = headless::Run(opt);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.message.find("no scene with index 42"), std::string::npos);
}
