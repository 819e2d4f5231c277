// The page loads in steps: the start package (scenes, catalogs, the shared
// atlas pages and the start scene's) comes with the page and is all the first
// frame needs. Everything else is fetched as plain files after that first
// frame: first the start scene's "later" pages (its tiles, below the first
// view: they are in before the child's tap on the arrow brings the camera to
// them, and should the camera get there first the frame waits for them, see
// web_canvas.cpp), then the sound clips, then each game scene's atlas pages, one
// scene after another in the background; a scene asked for before its pages are in
// is fetched at once, and its load waits (the start scene runs on under the
// loading bar). A fetch that fails (no network), or that gets nothing for
// 15 s (post.js), shows the start scene again, the tile tappable as before,
// and the next tap fetches again. The background fetches go on after a
// failure, the failed set at the back of the queue, after a wait (1 s, longer
// after each failure in a row, at most 30 s) that the browser's `online`
// event ends at once: so the offline copy is completed once the network is back.
//
// Files go into the page's file system under /sortplay/assets/, where the
// renderer and the mixer read them like the ones that came with the page. The
// service worker keeps them all for offline use.
#pragma once

#include <functional>
#include <string>

namespace sp {
class Engine;
namespace gl {
class Atlas;
}
} // namespace sp

namespace sp::web {

/// Whether a file scene `index` needs failed to arrive (SceneFetchOk then says so).
bool SceneFetchFailed(int index);

/// Learns which page files belong to which scene from the atlas and which
/// sound files the catalog names; the start scene's pages count as present.
/// `soundsArrived` is called once the sound files are in.
/// `laterPagesArrived` is called once the later pages are in.
void SetUpSceneFetch(Engine& engine, const gl::Atlas& atlas, std::function<void()> soundsArrived,
                     std::function<void()> laterPagesArrived);
/// Starts the background fetches (call once the first frame is on screen).
void StartBackgroundFetch();
/// Whether the start scene's later pages are here (true when it has none).
bool LaterPagesHere();
/// A frame needs the later pages now: fetches them at once unless they are on
/// their way (a failed fetch is tried again, at most once a second).
void HurryLaterPages();
/// The engine's sceneReady hook: true when the scene's pages are here (or
/// their fetch failed, which the load then reports); else fetches them now
/// and shows the loading bar.
bool SceneFilesReady(int index);
/// For the engine's prepareScene hook: false (with the reason) when the
/// scene's pages could not be fetched; the start scene is then loaded again.
bool SceneFetchOk(int index, std::string* why);

} // namespace sp::web
