#include "app/web/scene_fetch.h"

#include "platform/core/engine.h"
#include "platform/core/library.h"
#include "platform/render/gl/atlas.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sp::web {
namespace {

enum class State { Absent, Fetching, Present, Failed };

constexpr int kSounds = -1;                // the fetch id of the sound files
constexpr int kGames = gl::kGameScenesSet; // and of the pages every game scene needs
constexpr int kLater = -3;                 // and of the start scene's later pages
constexpr int kNone = -1000;
constexpr double kRetryMs = 1000;
// After a failed fetch the background waits before its next one: 1 s, twice
// as long after each failure in a row, at most 30 s; the browser's `online`
// event ends the wait at once.
constexpr double kBackgroundRetryMs = 1000;
constexpr double kBackgroundRetryMaxMs = 30000;

struct Fetches {
    Engine* engine = nullptr;
    std::function<void()> soundsArrived;
    std::function<void()> laterPagesArrived;
    double laterAskedAt = -1e9;                    // when HurryLaterPages last fetched (ms)
    bool laterWaitedFor = false;                   // a frame waits for them (the loading bar shows)
    bool allFetchedSaid = false;                   // the page was told that everything is in
    std::map<int, std::vector<std::string>> files; // fetch id -> paths under assets/
    std::map<int, State> state;
    std::deque<int> background; // ids still to fetch in the background (a failed one goes to the back)
    int backgroundId = kNone;   // the one on its way now
    int wanted = kNone;         // the scene a load waits for
    bool started = false;
    bool barShown = false;
    double retryMs = 0;  // the background's wait after its last failure (0: none since a success)
    long retryTimer = 0; // the wait under way (0: none)
};
Fetches g;

bool Waits(int id) {
    auto it = g.state.find(id);
    return it != g.state.end() && (it->second == State::Absent || it->second == State::Fetching);
}

// The bar shows while the scene asked for last, or the start scene's later
// pages, are on their way: not for fetches nothing waits for.
void UpdateLoadingBar() {
    const bool on =
        g.laterWaitedFor || (g.wanted != kNone && (Waits(g.wanted) || (g.wanted >= 1 && Waits(kGames))));
    if (on == g.barShown) return;
    g.barShown = on;
    EM_ASM(
        {
            if (Module.sortplayLoading) Module.sortplayLoading(!!$0);
        },
        on);
}

void Fetch(int id) {
    g.state[id] = State::Fetching;
    std::string list;
    for (const std::string& f : g.files[id])
        list += f + "\n";
    EM_ASM(
        {
            if (Module.sortplayFetchFiles) Module.sortplayFetchFiles($0, UTF8ToString($1));
        },
        id, list.c_str());
}

void NextInBackground() {
    if (!g.started || g.backgroundId != kNone || g.retryTimer) return;
    // A set fetched now for a load (Fetching) is put back here should it fail;
    // one whose failure a load is about to report (Failed) waits its turn.
    for (size_t i = 0; i < g.background.size();) {
        const int id = g.background[i];
        const State st = g.state[id];
        // The frame that waits for the later pages asks for them itself, once a second.
        if (st == State::Failed || (id == kLater && g.laterWaitedFor)) {
            ++i;
            continue;
        }
        g.background.erase(g.background.begin() + long(i));
        if (st != State::Absent) continue;
        g.backgroundId = id;
        Fetch(id);
        return;
    }
}

void RetryInBackground(void*) {
    g.retryTimer = 0;
    NextInBackground();
}

// A fetch failed (no network, an error, no answer in time): the set goes to
// the back of the background queue, which goes on after a wait.
void FetchFailed(int id) {
    if (std::find(g.background.begin(), g.background.end(), id) == g.background.end())
        g.background.push_back(id);
    g.retryMs = g.retryMs == 0 ? kBackgroundRetryMs : std::min(2 * g.retryMs, kBackgroundRetryMaxMs);
    if (g.retryTimer) emscripten_clear_timeout(g.retryTimer);
    g.retryTimer = emscripten_set_timeout(RetryInBackground, g.retryMs, nullptr);
}

} // namespace

void SetUpSceneFetch(Engine& engine, const gl::Atlas& atlas, std::function<void()> soundsArrived,
                     std::function<void()> laterPagesArrived) {
    g = Fetches{};
    g.engine = &engine;
    g.soundsArrived = std::move(soundsArrived);
    g.laterPagesArrived = std::move(laterPagesArrived);
    const auto fileName = [](const std::string& path) {
        const size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    };
    // First in the queue: what the start scene shows once its camera moves.
    for (const gl::AtlasPage& page : atlas.pages())
        if (page.later) g.files[kLater].push_back(fileName(page.file));
    if (g.files.count(kLater)) {
        g.state[kLater] = State::Absent;
        g.background.push_back(kLater);
    }
    std::set<std::string> sounds;
    for (const auto& [name, info] : engine.library().sounds().all())
        sounds.insert(info.source);
    g.files[kSounds].assign(sounds.begin(), sounds.end());
    g.state[kSounds] = State::Absent;
    g.background.push_back(kSounds);
    for (const gl::AtlasPage& page : atlas.pages()) {
        // The shared and the start scene's pages came with the page (but its later ones).
        if (page.later || page.scene == gl::kSharedSet || page.scene == 0) continue;
        g.files[page.scene].push_back(fileName(page.file));
    }
    if (g.files.count(kGames)) {
        g.state[kGames] = State::Absent;
        g.background.push_back(kGames);
    }
    for (int index = 1; index < 64; ++index) {
        if (!engine.library().HasScene(index)) continue;
        g.state[index] = g.files.count(index) ? State::Absent : State::Present;
        if (g.files.count(index)) g.background.push_back(index);
    }
}

void StartBackgroundFetch() {
    if (g.started) return;
    g.started = true;
    // Back online: the background fetches go on at once.
    EM_ASM({
        addEventListener(
            'online', function() { Module['_sortplay_online'](); });
    });
    NextInBackground();
}

bool LaterPagesHere() {
    if (!g.engine) return false; // before SetUpSceneFetch nothing has been fetched
    auto it = g.state.find(kLater);
    return it == g.state.end() || it->second == State::Present;
}

void HurryLaterPages() {
    auto it = g.state.find(kLater);
    if (it == g.state.end() || it->second == State::Present) return;
    g.laterWaitedFor = true;
    UpdateLoadingBar();
    if (it->second != State::Absent) return;
    const double now = emscripten_get_now();
    if (now - g.laterAskedAt < kRetryMs) return;
    g.laterAskedAt = now;
    Fetch(kLater);
}

bool SceneFilesReady(int index) {
    // The scene asked for last is the one the bar waits for.
    g.wanted = index;
    // A game scene needs the game scenes' pages as well as its own.
    bool ready = true;
    for (int id : {index, index >= 1 ? kGames : index}) {
        auto it = g.state.find(id);
        if (it == g.state.end() || it->second == State::Present || it->second == State::Failed) continue;
        if (it->second == State::Absent) Fetch(id); // asked for now: ahead of the background queue
        ready = false;
    }
    UpdateLoadingBar();
    return ready;
}

bool SceneFetchFailed(int index) {
    for (int id : {index, index >= 1 ? kGames : index})
        if (auto it = g.state.find(id); it != g.state.end() && it->second == State::Failed) return true;
    return false;
}

bool SceneFetchOk(int index, std::string* why) {
    bool failed = false;
    for (int id : {index, index >= 1 ? kGames : index}) {
        auto it = g.state.find(id);
        if (it == g.state.end() || it->second != State::Failed) continue;
        it->second = State::Absent; // tried again on the next tap
        failed = true;
    }
    g.wanted = kNone;
    UpdateLoadingBar();
    if (!failed) return true;
    // The child is shown the start scene again.
    if (why) *why = "the pictures of scene " + std::to_string(index) + " could not be fetched";
    if (g.engine && index != 0) g.engine->LoadScene(0);
    return false;
}

} // namespace sp::web

extern "C" int sortplay_fetches_left();

/// Called by the page when the files of fetch `id` are all written (ok) or one failed.
extern "C" EMSCRIPTEN_KEEPALIVE void sortplay_fetched(int id, int ok) {
    using namespace sp::web;
    // A scene a load waits for fails for good (the load then says so); any
    // other failure is tried again when the scene is asked for.
    const bool waitedFor = id == g.wanted || (id == kGames && g.wanted >= 1);
    g.state[id] = ok ? State::Present : waitedFor ? State::Failed : State::Absent;
    if (!ok) std::fprintf(stderr, "sortplay: fetch %d failed\n", id);
    if (ok) g.retryMs = 0;
    if (id == kSounds && ok && g.soundsArrived) g.soundsArrived();
    if (id == kLater && ok) {
        g.laterWaitedFor = false;
        if (g.laterPagesArrived) g.laterPagesArrived();
    }
    UpdateLoadingBar();
    if (id == g.backgroundId) g.backgroundId = kNone;
    if (!ok) FetchFailed(id);
    NextInBackground();
    // Everything is in: the page may now install its service worker (index.html).
    if (sortplay_fetches_left() == 0 && !g.allFetchedSaid) {
        g.allFetchedSaid = true;
        EM_ASM({
            if (Module.sortplayAllFetched) Module.sortplayAllFetched();
        });
    }
}

/// The browser is online again: the background fetches go on now, not after their wait.
extern "C" EMSCRIPTEN_KEEPALIVE void sortplay_online() {
    using namespace sp::web;
    if (g.retryTimer) emscripten_clear_timeout(g.retryTimer);
    g.retryTimer = 0;
    g.retryMs = 0;
    NextInBackground();
}

/// Sets of files not fetched yet (tests: Module.sortplayFetchesLeft()).
extern "C" EMSCRIPTEN_KEEPALIVE int sortplay_fetches_left() {
    int left = 0;
    for (const auto& [id, st] : sp::web::g.state)
        left += st != sp::web::State::Present;
    return left;
}
