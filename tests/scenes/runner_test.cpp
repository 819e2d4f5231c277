// The headless runner's contract: input scripts, autoplay, determinism, dumps.
#include "app/headless/runner.h"
#include "harness.h"
#include "process.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {
// Fills in what the tests here share and leaves the other fields at their defaults, so a test sets
// only what it is about. The returned options hold no streams: a test that sets trace or dump must
// keep that stream alive until Run returns.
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
        // A part the message must contain, not the whole of it, so the wording after it may change
        // without touching the table.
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
        // A new script for each case, so nothing parsed from one text can reach the next.
        headless::InputScript s;
        std::string err;
        EXPECT_FALSE(s.Parse(c.text, &err)) << c.text;
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err;
    }
    // Checks the limit on the sum of the drags. Each 600 second drag is accepted by itself; 27 of
    // them make 16200 seconds and still pass, and the 28th, which brings the sum to 16800, is
    // refused by its line number. The 30 lines go past the limit, so the number shows that parsing
    // stops where the sum is first too large.
    std::string longDrags;
    for (int i = 0; i < 30; ++i)
        longDrags += "0 drag 0 0 5 5 600\n";
    headless::InputScript tooLong;
    std::string tooLongError;
    EXPECT_FALSE(tooLong.Parse(longDrags, &tooLongError));
    EXPECT_NE(tooLongError.find("line 28: the script moves fingers for more than"), std::string::npos)
        << tooLongError;
    // The accepted counterpart, with a comment on its own line and one after an event. The checks
    // below turn seconds into frames at 60 a second.
    headless::InputScript ok;
    std::string err;
    EXPECT_TRUE(ok.Parse("# a comment\n0.5 tap 10 20  # trailing\n1 drag 0 0 100 0 0.5\n2 key G\n", &err))
        << err;
    // 0.5 s is frame 30, where the tap gives one finger event.
    EXPECT_EQ(ok.Frame(30).fingers.size(), 1u);
    // 2 s is frame 120. The script says G and the frame carries g: key names come out in lower
    // case.
    EXPECT_EQ(ok.Frame(120).keys, std::vector<std::string>{"g"});
    // The drag starts at 1 s, frame 60, and lasts 0.5 s, so it ends in frame 60 + 30 = 90, exactly
    // on its end point x = 100.
    EXPECT_EQ(ok.Frame(90).fingers.at(0).position.x, 100);
}

// Plays scene 1 to its end twice with seed 7 and compares the whole traces as text, so a single
// event that differs in order, time or value fails the test. A change that brings in wall-clock
// time or unseeded randomness and reaches the trace shows up here.
TEST(Runner, AutoplayCompletesTheSlotGameAndIsDeterministic) {
    std::string traces[2];
    // Bound by reference, so each run writes its text into its own place in traces.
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
    // The trace itself must show the return to scene 0, apart from what the result claims. Two
    // equal traces alone would not prove that, since two runs that stop early can be equal as
    // well.
    EXPECT_FALSE(
        testing_support::Harness::Select(testing_support::ParseTrace(traces[0]), "scene", {{"index", 0}})
            .empty());
    // The counterpart with seed 8: without it, a runner that ignored the seed would pass the
    // equality check above.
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
    // The run without the turn comes first and shows that this drag really picks up a picture and
    // earns one sound 1. Otherwise the zero expected with the turn could just mean that the finger
    // missed.
    for (bool turned : {false, true}) {
        std::ostringstream out;
        auto o = Options(1, 1, 6);
        o.inputText = "2.2 drag 402 342 1500 900 1.0\n";
        // The drag presses at 2.2 s and would lift at 3.2 s. Portrait lasts from 2.6 to 3.6 s, so
        // the turn comes in mid-drag and the lift falls inside it.
        if (turned) o.inputText += "2.6 size 390 844\n3.6 size 844 390\n";
        o.trace = &out;
        std::vector<int64_t> frames;
        // Called after a tick, so the length of frames is the number of ticks run. Six seconds at
        // 60 a second make 360, and the 60 frames held in portrait leave 300.
        o.afterTick = [&](sp::Engine& e, int64_t) { frames.push_back(e.frame()); };
        headless::RunResult r = headless::Run(o);
        ASSERT_EQ(r.exitCode, 0) << r.message;
        const auto events = testing_support::ParseTrace(out.str());
        EXPECT_EQ(testing_support::Harness::Select(events, "sound", {{"nr", 1}}).size(), turned ? 0u : 1u);
        EXPECT_EQ(frames.size(), turned ? 300u : 360u) << "a second in portrait runs no tick";
    }
}

// Three seconds are too few for the game, so autoplay runs out of time. That has to be a failure
// with a message, or a game that can no longer be finished would look like a good run.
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
    // The dump time lies before the end of the 2.5 second run, so the run reaches it.
    o.dumpAt = {2.2};
    o.dump = &dump;
    EXPECT_EQ(headless::Run(o).exitCode, 0);
    std::string d = dump.str();
    // Matched as raw text, so the order of the keys and the single decimal are part of the
    // contract. The numbers agree with 15 pixels a world unit and y counted downwards: 13.2 * 15 =
    // 198, and 540 - 198 = 342, while world x 0 is the middle, 960.
    EXPECT_NE(d.find("{\"name\":\"POS2\",\"parent\":null,\"tag\":\"Untagged\",\"active\":true,\"world\":[0.0,"
                     "13.2,0.0],\"screen\":[960.0,342.0]"),
              std::string::npos)
        << d.substr(0, 2000);
    // A dealt picture is listed with its slot as the parent, which ties it to a place on the ring.
    EXPECT_NE(d.find("\"name\":\"Item(Clone)\",\"parent\":\"POS1\""), std::string::npos);
    // Component names are matched in the order they are listed, so adding or reordering components
    // on the picture breaks this line.
    EXPECT_NE(d.find("\"components\":[\"SpriteRenderer\",\"BoxCollider2D\",\"FingersTouchPos\"]"),
              std::string::npos);
}

TEST(Runner, DumpReportsEachDraggablesDropRuleInLogicalPixels) {
    // What the scene checker measures the drop zones by: the rule each
    // release is judged by, from the running scene. Scene 1: FingersTouchPos'
    // 13 world units at 15 pixels a unit (camera size 36); scene 9: the radius
    // InstantiateToPos authors per container; scene 8: the shape board's
    // fixed 150 pixels round each outline, for the shape dropped there.
    struct Case {
        int scene;
        // Here by is the component that judges the release, and item the one shape the rule is
        // for. An empty item stands for a rule that names none, since the check below reads a
        // missing key as empty.
        std::string object, by, container, rule, item;
        // One number for both axes, in logical pixels: scene 1 gives 13 * 15 = 195.
        double tolerance;
    } cases[] = {
        {1, "Item(Clone)", "FingersTouchPos", "Basket2", "box", "", 195},
        {9, "Item(Clone)", "DragableObjectFrom", "Line_tops", "distance", "", 260},
        {8, "ShapeBoard", "Manager", "SquareEmpty", "distance", "Square", 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        std::ostringstream dump;
        // The run goes on 0.1 s past the dump at 3 s, so the dump is taken before the run ends.
        auto o = Options(c.scene, 1, 3.1);
        o.dumpAt = {3};
        o.dump = &dump;
        ASSERT_EQ(headless::Run(o).exitCode, 0);
        // The checks sit inside loops and conditions that may match nothing. This flag makes a
        // missing object, drop list or container a failure instead of a silent pass.
        bool found = false;
        for (const auto& line : testing_support::ParseTrace(dump.str())) {
            // Several objects can share a name such as Item(Clone), so those without a drops list
            // are passed over until one has it.
            if (line["name"] != c.object || !line.contains("drops")) continue;
            for (const auto& d : line["drops"])
                if (d["container"] == c.container) {
                    found = true;
                    EXPECT_EQ(d["by"], c.by);
                    EXPECT_EQ(d["rule"], c.rule);
                    EXPECT_EQ(d.value("item", ""), c.item);
                    EXPECT_DOUBLE_EQ(d["tolerance"][0].get<double>(), c.tolerance);
                    EXPECT_DOUBLE_EQ(d["tolerance"][1].get<double>(), c.tolerance);
                }
            // Only the first object with a drops list is looked at; if the wanted container is not
            // in its list, found stays false.
            break;
        }
        EXPECT_TRUE(found) << dump.str().substr(0, 3000);
    }
}

// Covers two stages of refusal: ParseArgs turns down arguments it cannot read, while a well-formed
// index with no scene behind it gets through to Run and comes back as exit code 3.
TEST(Runner, BadArgumentsAndAMissingSceneAreReported) {
    headless::RunOptions o;
    std::vector<std::string> extra;
    std::string err;
    const char* bad[][3] = {{"x", "--scene", "one"}, {"x", "--seconds", "-1"}, {"x", "--bogus", "1"}};
    // The first entry stands for the program name. The options and extra are shared by the three
    // calls, which is fine as only the return value is checked.
    for (auto& argv : bad)
        EXPECT_FALSE(headless::ParseArgs(3, const_cast<char**>(argv), o, extra, &err));
    auto opt = Options(42, 1, 1);
    headless::RunResult r = headless::Run(opt);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.message.find("no scene with index 42"), std::string::npos);
}

// Every option of the command line, with good and bad values: what it sets, or
// the one line it refuses with.
TEST(Runner, OptionTable) {
    // A time with 300 decimals, far longer than a usual number, to show that neither the time nor
    // the file name after it is cut. 0.555... * 60 is 33.3, so the picture belongs to frame 33.
    const std::string longTime = "0." + std::string(300, '5') + ":long.png";
    struct Case {
        std::vector<std::string> args;
        // Compared with the start of the message, so a row may give the whole line or just its
        // beginning.
        const char* refused; // null: accepted
        // Left empty in the refused rows. Calling an empty std::function throws, so it may only be
        // called for rows that are accepted.
        std::function<bool(const headless::RunOptions&, const std::vector<std::string>&)> check;
    };
    using O = const headless::RunOptions&;
    using X = const std::vector<std::string>&;
    // The number rows sit on both sides of each limit: 2147483647 is the largest signed 32-bit
    // value and 4294967295 the largest unsigned one, and one more is refused rather than wrapped.
    // Text after a number, as in 3s or 1.5 for a whole number, is refused too.
    const Case cases[] = {
        {{"--scene", "7"}, nullptr, [](O o, X) { return o.scene == 7; }},
        {{"--scene", "0"}, nullptr, [](O o, X) { return o.scene == 0; }},
        {{"--scene", "2147483647"}, nullptr, [](O o, X) { return o.scene == 2147483647; }},
        {{"--scene", "2147483648"}, "--scene takes a scene index, a whole number from 0 to 2147483647", {}},
        {{"--scene", "1e20"}, "--scene takes a scene index", {}},
        {{"--scene", "99999999999999999999999"}, "--scene takes a scene index", {}},
        {{"--scene", "-1"}, "--scene takes a scene index", {}},
        {{"--scene", "1.5"}, "--scene takes a scene index", {}},
        {{"--scene", "one"}, "--scene takes a scene index", {}},
        {{"--scene", ""}, "--scene takes a scene index", {}},
        {{"--scene", " 3"}, "--scene takes a scene index", {}},
        {{"--seed", "4294967295"}, nullptr, [](O o, X) { return o.seed == 4294967295u; }},
        {{"--seed", "0"}, nullptr, [](O o, X) { return o.seed == 0; }},
        {{"--seed", "4294967296"}, "--seed takes a whole number from 0 to 4294967295", {}},
        {{"--seed", "-3"}, "--seed takes a whole number", {}},
        {{"--seed", "nan"}, "--seed takes a whole number", {}},
        {{"--seconds", "2.5"}, nullptr, [](O o, X) { return o.seconds == 2.5; }},
        {{"--seconds", "86400"}, nullptr, [](O o, X) { return o.seconds == 86400; }},
        {{"--seconds", "0"}, "--seconds takes a positive number of seconds up to 86400", {}},
        {{"--seconds", "-1"}, "--seconds takes a positive number", {}},
        {{"--seconds", "1e300"}, "--seconds takes a positive number", {}},
        {{"--seconds", "inf"}, "--seconds takes a positive number", {}},
        {{"--seconds", "3s"}, "--seconds takes a positive number", {}},
        {{"--input", "script.txt"},
         nullptr,
         [](O, X x) {
             // ParseArgs does not open the file: the option and its value are handed on unchanged
             // in extra for the caller to deal with. The rows for --trace and --root expect the
             // same.
             return x == X{"--input", "script.txt"};
         }},
        {{"--autoplay"}, nullptr, [](O o, X) { return o.autoplay; }},
        {{"--autoplay", "taps", "--scene", "2"},
         nullptr,
         [](O o, X) { return o.autoplay && o.autoplayTaps && o.scene == 2; }},
        {{"--autoplay", "--scene", "2"}, nullptr, [](O o, X) { return o.autoplay && !o.autoplayTaps; }},
        {{"--autoplay", "drags"}, "unknown argument 'drags'", {}},
        {{"--from-tile", "--scene", "9"}, nullptr, [](O o, X) { return o.fromTile && o.scene == 9; }},
        {{"--from-tile=1"}, "unknown argument '--from-tile=1'", {}},
        {{"--trace", "-"},
         nullptr,
         [](O, X x) {
             return x == X{"--trace", "-"};
         }},
        {{"--dump-at", "0"}, nullptr, [](O o, X) { return o.dumpAt == std::vector<double>{0}; }},
        {{"--dump-at", "1", "--dump-at", "2.5"},
         nullptr,
         [](O o, X) {
             // A repeated --dump-at adds a time and keeps the order given, where replacing the
             // earlier one would lose a dump.
             return o.dumpAt == std::vector<double>{1, 2.5};
         }},
        {{"--dump-at", "-0.5"}, "--dump-at takes a time from 0 to 86400 seconds", {}},
        {{"--dump-at", "1e30"}, "--dump-at takes a time", {}},
        {{"--root", "/tmp/x"},
         nullptr,
         [](O, X x) {
             return x == X{"--root", "/tmp/x"};
         }},
        {{"--screenshot", "2.5:shot.png"},
         nullptr,
         [](O o, X) {
             // 2.5 s * 60 = frame 150.
             return o.screenshots.size() == 1 && o.screenshots[0].frame == 150 &&
                    o.screenshots[0].file == "shot.png";
         }},
        {{"--screenshot", "0:a:b.png"},
         nullptr,
         [](O o, X) {
             // The split is at the first colon, so a file name may hold colons itself: 0:a:b.png
             // is time 0 and file a:b.png.
             return o.screenshots.size() == 1 && o.screenshots[0].frame == 0 &&
                    o.screenshots[0].file == "a:b.png";
         }},
        {{"--screenshot", longTime},
         nullptr,
         [](O o, X) {
             return o.screenshots.size() == 1 && o.screenshots[0].frame == 33 &&
                    o.screenshots[0].file == "long.png";
         }},
        {{"--screenshot", "shot.png"},
         "--screenshot takes T:FILE.png (T from 0 to 86400 seconds), got 'shot.png'",
         {}},
        {{"--screenshot", "1:"}, "--screenshot takes T:FILE.png", {}},
        {{"--screenshot", ":a.png"}, "--screenshot takes T:FILE.png", {}},
        {{"--screenshot", "-1:a.png"}, "--screenshot takes T:FILE.png", {}},
        {{"--screenshot", "1x:a.png"}, "--screenshot takes T:FILE.png", {}},
        {{"--screenshot", "1e300:a.png"}, "--screenshot takes T:FILE.png", {}},
        {{"--screenshot", "nan:a.png"}, "--screenshot takes T:FILE.png", {}},
        {{"--size", "844x390"},
         nullptr,
         [](O o, X) { return o.screenWidth == 844 && o.screenHeight == 390; }},
        {{"--size", "8192x1"}, nullptr, [](O o, X) { return o.screenWidth == 8192 && o.screenHeight == 1; }},
        {{"--size", "8193x100"}, "--size takes WxH in pixels, each from 1 to 8192", {}},
        {{"--size", "0x100"}, "--size takes WxH", {}},
        {{"--size", "100x100x"}, "--size takes WxH", {}},
        {{"--size", "100"}, "--size takes WxH", {}},
        {{"--bogus"}, "unknown argument '--bogus'", {}},
        {{"scene"}, "unknown argument 'scene'", {}},
        {{"--autoplay", "--scene", "1", "-v"}, "unknown argument '-v'", {}},
    };
    for (const Case& c : cases) {
        std::string joined;
        // Each argument is cut to 40 characters for the failure message, or the 300-digit time
        // would fill it.
        for (const auto& a : c.args)
            joined += " " + a.substr(0, 40);
        SCOPED_TRACE(joined);
        // ParseArgs wants writable char pointers, so the arguments are copied into strings here,
        // after a program name as in a real command line. argv points into these strings, so store
        // must be complete before the pointers are taken and must not change after.
        std::vector<std::string> store = {"sortplay-headless"};
        store.insert(store.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (auto& a : store)
            argv.push_back(a.data());
        headless::RunOptions o;
        std::vector<std::string> extra;
        std::string err;
        const bool ok = headless::ParseArgs(int(argv.size()), argv.data(), o, extra, &err);
        if (c.refused) {
            EXPECT_FALSE(ok);
            // rfind from position 0 matches only at the start of the message.
            EXPECT_EQ(err.rfind(c.refused, 0), 0u) << err;
            // The command prints the message after its own name and before the usage text, so it
            // has to stay a single line.
            EXPECT_EQ(err.find('\n'), std::string::npos) << err;
        } else {
            // Stops the test here, as the check would otherwise read options that were only partly
            // filled.
            ASSERT_TRUE(ok) << err;
            EXPECT_TRUE(c.check(o, extra));
        }
    }
    // A value missing at the end of the line, for each option that takes one.
    for (const char* option : {"--scene", "--seed", "--seconds", "--input", "--trace", "--dump-at", "--root",
                               "--screenshot", "--size"}) {
        std::string name = option;
        // Just the program name and the option, with a count of 2 and no null pointer after them:
        // the parser must go by the count and not read past it for the value. --autoplay and
        // --from-tile are not in the list, since they are accepted without a value.
        char* argv[] = {const_cast<char*>("x"), name.data()};
        headless::RunOptions o;
        std::vector<std::string> extra;
        std::string err;
        EXPECT_FALSE(headless::ParseArgs(2, argv, o, extra, &err)) << option;
        // The whole message is compared here, unlike the prefixes in the table above.
        EXPECT_EQ(err, name + " takes a value");
    }
}

namespace {
/// The command itself, as a process (main's own handling of the options).
testing_support::ProcessOutcome RunCommand(const std::string& args, const std::string& env = "") {
    // env puts the variables in front of the command, and with none given it simply runs it. The
    // program's path is quoted but args is not, so that it splits into separate words; a path put
    // into args must therefore hold no spaces.
    return testing_support::RunProcess("env " + env + " '" SORTPLAY_HEADLESS_BIN "' " + args);
}
} // namespace

// Runs the built program and checks what a calling script sees. By the table, 0 is a good run, 1
// an autoplay that did not finish, 2 bad arguments or files that cannot be opened, 3 a scene that
// does not exist and 5 input that left the game.
TEST(Runner, CommandExitCodesAndMessages) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "runner_command";
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "leave.txt").string();
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // command reads it.
    std::ofstream(script) << "2 key G\n";
    const std::string shot = (dir / "shot.png").string(), longShot = (dir / "long.png").string();
    // The folder can survive from an earlier run. Without the removal an old picture would satisfy
    // the existence checks at the end.
    std::filesystem::remove(shot);
    std::filesystem::remove(longShot);
    // Mesa's software GL keeps some memory to the end of the process.
    const std::string gl = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen";
    struct Case {
        std::string args, env;
        int exitCode;
        const char* said; // null: nothing at all
    };
    // The none.txt file and the no folder are not created by this test, which gives the two file
    // errors. The rows with a screenshot are the ones that need the software GL environment.
    const Case cases[] = {
        {"--scene 1 --seconds 0.5", "", 0, nullptr},
        {"--scene 1e20", "", 2,
         "sortplay-headless: --scene takes a scene index, a whole number from 0 to 2147483647, got '1e20'"},
        {"--scene", "", 2, "sortplay-headless: --scene takes a value"},
        {"--colour red", "", 2, "sortplay-headless: unknown argument '--colour'\nusage: sortplay-headless"},
        {"--screenshot 1:", "", 2, "--screenshot takes T:FILE.png"},
        {"--input " + (dir / "none.txt").string(), "", 2, "cannot read input script"},
        {"--trace " + (dir / "no" / "trace.jsonl").string(), "", 2, "cannot write trace file"},
        {"--scene 42", "", 3, "no scene with index 42"},
        {"--scene 1 --seed 3 --autoplay --seconds 120", "", 0,
         "sortplay-headless: autoplay: the game completed and returned to scene 0 in "},
        {"--scene 9 --seed 3 --autoplay taps --seconds 120", "", 0,
         "sortplay-headless: autoplay: the game completed and returned to scene 0 in "},
        {"--scene 1 --autoplay --seconds 3", "", 1, "autoplay: the game did not complete"},
        {"--scene 1 --autoplay --seconds 120 --input " + script, "", 5,
         "autoplay: the input left scene 1 ('"},
        {"--scene 1 --seconds 1 --screenshot 0.5:" + shot, gl, 0, nullptr},
        {"--scene 1 --seconds 1 --screenshot 0." + std::string(300, '5') + ":" + longShot, gl, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.substr(0, 120));
        const testing_support::ProcessOutcome o = RunCommand(c.args, c.env);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.output;
        // With no text expected the output must be empty, so a successful plain run has to stay
        // silent and a stray warning fails the row.
        if (c.said)
            EXPECT_NE(o.output.find(c.said), std::string::npos) << o.output;
        else
            EXPECT_EQ(o.output, "");
    }
    // Exit code 0 alone does not show that a picture was written. The second file also proves that
    // its name came through whole behind the 300-digit time.
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_TRUE(std::filesystem::exists(longShot));
}

// Autoplay counts a game as completed only when the game itself went back to
// scene 0; the home control, Back, G and H leave it, and the run says so.
TEST(Runner, AutoplaySaysWhatEndedTheRun) {
    struct Case {
        const char* script;
        int exitCode;
        const char* said;
    };
    // Events at 2 s act in frame 120, while the tap on the home control takes effect one frame
    // later, in 121. H loads scene 1 again, and that counts as leaving too: what matters is that
    // the input caused the load, not which scene follows.
    const Case cases[] = {
        {"", headless::kExitOk, "autoplay: the game completed and returned to scene 0 in "},
        {"2 key G\n", headless::kExitLeftTheGame, "autoplay: the input left scene 1 ('"},
        {"2 key H\n", headless::kExitLeftTheGame, "for scene 1 in frame 120, before the game completed"},
        {"2 key back\n", headless::kExitLeftTheGame, "for scene 0 in frame 120, before the game completed"},
        {"2 tap 130 130\n", headless::kExitLeftTheGame,
         "for scene 0 in frame 121, before the game completed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto o = Options(1, 1, 120);
        o.autoplay = true;
        o.inputText = c.script;
        headless::RunResult r = headless::Run(o);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.message;
        // completed and the exit code must agree in both directions: a run ended by input may not
        // claim completion, even when it ends up in scene 0 as a finished game does.
        EXPECT_EQ(r.completed, c.exitCode == headless::kExitOk);
        EXPECT_NE(r.message.find(c.said), std::string::npos) << r.message;
    }
}
