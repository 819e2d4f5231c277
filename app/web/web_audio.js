// Web Audio output for the mixer (see web_audio.h). A ScriptProcessor pulls
// interleaved stereo frames from sp_web_audio_fill on the main thread, where
// the game runs too, so the mixer needs no locking here.
var LibrarySortplayAudio = {
  $SortplayAudio: { ctx: null, node: null, buffer: 0, frames: 0, rate: 0 },

  sp_web_audio_install__deps: ['$SortplayAudio'],
  sp_web_audio_install: function (rate, frames, buffer) {
    var A = SortplayAudio;
    A.rate = rate;
    A.frames = frames;
    A.buffer = buffer;
    var gestures = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];

    function create() {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return false;
      try {
        A.ctx = new Ctx({ sampleRate: rate, latencyHint: 'interactive' });
      } catch (e) {
        // Older browsers take no options: open at the device's rate and
        // have the mixer rebuilt for it.
        try { A.ctx = new Ctx(); } catch (e2) { A.ctx = null; }
      }
      if (!A.ctx) return false;
      if (A.ctx.sampleRate !== rate) {
        rate = A.rate = A.ctx.sampleRate;
        Module['_sp_web_audio_reopen'](rate);
      }
      A.node = A.ctx.createScriptProcessor(frames, 0, 2);
      A.node.onaudioprocess = function (ev) {
        var out = ev.outputBuffer;
        var n = Math.min(out.length, A.frames);
        Module['_sp_web_audio_fill'](n);
        var heap = HEAPF32, base = A.buffer >> 2;
        var left = out.getChannelData(0), right = out.getChannelData(1);
        for (var i = 0; i < n; i++) {
          left[i] = heap[base + 2 * i];
          right[i] = heap[base + 2 * i + 1];
        }
        for (var j = n; j < out.length; j++) left[j] = right[j] = 0;
      };
      A.node.connect(A.ctx.destination);
      return true;
    }

    function unlock() {
      if (!A.ctx && !create()) {
        done();
        return;
      }
      if (A.ctx.state !== 'running') A.ctx.resume().then(function () {
        if (A.ctx.state === 'running') done();
      }, function () {});
      else done();
    }
    function done() {
      gestures.forEach(function (g) { document.removeEventListener(g, unlock, true); });
    }
    gestures.forEach(function (g) { document.addEventListener(g, unlock, true); });

    // No sound from a hidden page (the game does not run there either).
    document.addEventListener('visibilitychange', function () {
      if (!A.ctx) return;
      if (document.hidden) A.ctx.suspend();
      else A.ctx.resume();
    });
  },

  sp_web_audio_running__deps: ['$SortplayAudio'],
  sp_web_audio_running: function () {
    return SortplayAudio.ctx && SortplayAudio.ctx.state === 'running' ? 1 : 0;
  },
};

mergeInto(LibraryManager.library, LibrarySortplayAudio);
