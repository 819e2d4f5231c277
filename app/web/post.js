// The page's debug hooks (debug_hooks.cpp), for tests and the console:
//   Module.sortplayDump()        the live objects, as the headless runner dumps them (parsed JSON)
//   Module.sortplaySceneIndex()  the scene running now
//   Module.sortplayFrame()       ticks run so far
//   Module.sortplayTrace(from)   trace lines from number `from` on (array of objects)
//   Module.sortplayTraceCount()  number of trace lines so far
//   Module.sortplayGoals()       items ready to drag and their goals, in logical pixels
//   Module.sortplayFit()         where the 1920 x 1080 safe area sits in the canvas, in CSS pixels
//                                (x, y, width, height), and the whole view (view: x, y, width, height)
//   Module.sortplayLoadScene(n)  asks for scene n as a tile would
//   Module.sortplayFetchesLeft() sets of files (sounds, a scene's pages) not fetched yet
//   Module.sortplayPause(on)     holds the game still (frames are still drawn), or lets it go on
//   Module.sortplayFramesDrawn() frames that changed the canvas so far (a frame like the last is not drawn)
//   Module.sortplayAudio()       {state: 'none' before the first gesture, else the AudioContext's state,
//                                 rate, ready: clips decoded, frames: mixer frames produced so far,
//                                 peak: loudest sample played since the last call}
// Before the runtime has started they answer as for an empty game.
Module['sortplayDump'] = function () { if (!calledRun) return []; return JSON.parse(UTF8ToString(Module['_sortplay_dump']())); };
Module['sortplaySceneIndex'] = function () { return !calledRun ? -1 : Module['_sortplay_scene_index'](); };
Module['sortplayFrame'] = function () { return !calledRun ? -1 : Module['_sortplay_frame'](); };
Module['sortplayTraceCount'] = function () { return !calledRun ? 0 : Module['_sortplay_trace_count'](); };
Module['sortplayTrace'] = function (from) {
  if (!calledRun) return [];
  var text = UTF8ToString(Module['_sortplay_trace'](from || 0));
  return text.split('\n').filter(function (l) { return l; }).map(function (l) { return JSON.parse(l); });
};
Module['sortplayGoals'] = function () { if (!calledRun) return []; return JSON.parse(UTF8ToString(Module['_sortplay_goals']())); };
Module['sortplayFit'] = function () {
  if (!calledRun) return null;
  var f = Module['_sortplay_fit']();
  var v = HEAPF64.subarray(f >> 3, (f >> 3) + 10);
  return { x: v[0], y: v[1], width: v[2], height: v[3], pixelRatio: v[4],
           view: { x: v[5], y: v[6], width: v[7], height: v[8] }, portrait: v[9] === 1 };
};
Module['sortplayLoadScene'] = function (n) { if (calledRun) Module['_sortplay_load_scene'](n); };
Module['sortplayFetchesLeft'] = function () { return !calledRun ? -1 : Module['_sortplay_fetches_left'](); };
Module['sortplayFramesDrawn'] = function () { return !calledRun ? 0 : Module['_sortplay_frames_drawn'](); };
Module['sortplayPause'] = function (on) { if (calledRun) Module['_sortplay_pause'](on ? 1 : 0); };
Module['sortplayAudio'] = function () {
  if (!calledRun) return null;
  var ctx = SortplayAudio.ctx;
  return {
    state: ctx ? ctx.state : 'none',
    rate: ctx ? ctx.sampleRate : 0,
    ready: !!Module['_sortplay_audio_ready'](),
    frames: Module['_sortplay_audio_frames'](),
    peak: Module['_sortplay_audio_peak'](),
  };
};

// A fetch that gets nothing (no answer, or no more of its body) for this long
// is given up on, as if it had failed: 15 s, or ?fetchtimeout=MS.
Module['sortplayFetchTimeoutMs'] = (function () {
  var m = /[?&]fetchtimeout=([0-9]+)/.exec(location.search);
  return m ? Math.max(1, +m[1]) : 15000;
})();

// The bytes of `url`; rejects on an HTTP error, or once nothing has arrived
// for Module.sortplayFetchTimeoutMs (the request is then aborted).
function sortplayFetchBytes(url) {
  var ms = Module['sortplayFetchTimeoutMs'];
  var abort = typeof AbortController === 'function' ? new AbortController() : null;
  return new Promise(function (resolve, reject) {
    var timer = 0;
    var quiet = function () {
      clearTimeout(timer);
      timer = setTimeout(function () {
        if (abort) abort.abort();
        reject(new Error('no answer for ' + url + ' in ' + ms / 1000 + ' s'));
      }, ms);
    };
    quiet();
    fetch(url, abort ? { signal: abort.signal } : {}).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status + ' for ' + url);
      quiet();
      if (!r.body || !r.body.getReader) return r.arrayBuffer();
      // Read as it comes, so that a body that stops halfway counts as silent too.
      var reader = r.body.getReader(), parts = [], size = 0;
      var next = function () {
        return reader.read().then(function (chunk) {
          if (chunk.done) {
            var bytes = new Uint8Array(size), at = 0;
            parts.forEach(function (p) { bytes.set(p, at); at += p.length; });
            return bytes.buffer;
          }
          quiet();
          parts.push(chunk.value);
          size += chunk.value.length;
          return next();
        });
      };
      return next();
    }).then(function (bytes) {
      clearTimeout(timer);
      resolve(bytes);
    }, function (e) {
      clearTimeout(timer);
      reject(e);
    });
  });
}

// The page loads in steps (scene_fetch.cpp): files fetched after the first
// frame are written into the file system where the game reads them, and the
// shell is told when a set is complete or one of its files failed.
Module['sortplayFetchFiles'] = function (id, list) {
  var files = list.split('\n').filter(function (f) { return f.length > 0; });
  Promise.all(files.map(function (rel) {
    return sortplayFetchBytes('assets/' + rel).then(function (bytes) {
      var path = '/sortplay/assets/' + rel;
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, new Uint8Array(bytes));
    });
  })).then(function () { _sortplay_fetched(id, 1); }, function (e) {
    console.warn('sortplay: ' + (e && e.message ? e.message : e));
    _sortplay_fetched(id, 0);
  });
};

// The decoder worker (decoder.js, see off_thread.h): made on the first call.
// Without one (no Worker, it failed to load) every call answers "failed" and
// the game decodes on the main thread as before.
var sortplayDecoder = null, sortplayDecoderDead = false, sortplayDecoderAsked = {};
function sortplayDecoderFailAll() {
  sortplayDecoderDead = true;
  var tokens = Object.keys(sortplayDecoderAsked);
  sortplayDecoderAsked = {};
  tokens.forEach(function (t) { _sortplay_decoded(+t, 0, 0, 0, 0); });
}
Module['sortplayDecodeOffThread'] = function (token, kind, name, bytes, width, height) {
  if (!sortplayDecoder && !sortplayDecoderDead) {
    try {
      // The page's own (index.html makes it first thing), else one now.
      sortplayDecoder = Module['sortplayDecoderWorker'] || new Worker('decoder.js');
      sortplayDecoder.onmessage = function (e) {
        var m = e.data;
        if (!sortplayDecoderAsked[m.token]) return;
        delete sortplayDecoderAsked[m.token];
        // A file the worker cannot read is decoded again by the game, which says what is wrong.
        if (!m.ok) {
          _sortplay_decoded(m.token, 0, 0, 0, 0);
          return;
        }
        var size = m.data.byteLength;
        var at = _malloc(size || 1);
        if (!at) { _sortplay_decoded(m.token, 0, 0, 0, 0); return; }
        HEAPU8.set(new Uint8Array(m.data), at);
        _sortplay_decoded(m.token, at, size, m.width, m.height);
      };
      sortplayDecoder.onerror = function (e) {
        console.warn('sortplay: no decoder worker (' + (e && e.message ? e.message : 'it failed to load') + ')');
        if (e && e.preventDefault) e.preventDefault();
        sortplayDecoderFailAll();
      };
      if (sortplayDecoder.sortplayFailed) { // it failed before this was listening
        console.warn('sortplay: no decoder worker (' + sortplayDecoder.sortplayFailed + ')');
        sortplayDecoderDead = true;
      }
    } catch (e) {
      sortplayDecoderDead = true;
    }
  }
  if (sortplayDecoderDead) {
    setTimeout(function () { _sortplay_decoded(token, 0, 0, 0, 0); }, 0);
    return;
  }
  sortplayDecoderAsked[token] = true;
  var buffer = bytes.buffer;
  sortplayDecoder.postMessage({ token: token, kind: kind, name: name, bytes: buffer, width: width, height: height },
                              [buffer]);
};
