// Web Audio output for the mixer (see web_audio.h). The mixer runs on the
// main thread, where the game runs too, so it needs no locking here: an
// AudioWorklet plays the chunks the main thread mixes (it asks for the next
// one while it still holds about two), or, where there is no AudioWorklet, a
// ScriptProcessor pulls frames from sp_web_audio_fill directly.
var LibrarySortplayAudio = {
  $SortplayAudio: { ctx: null, node: null, buffer: 0, frames: 0, rate: 0, pulling: false },

  sp_web_audio_install__deps: ['$SortplayAudio'],
  sp_web_audio_install: function (rate, frames, buffer) {
    var A = SortplayAudio;
    A.rate = rate;
    A.frames = frames;
    A.buffer = buffer;
    // iOS lets sound start only inside some gestures (touchend on some versions,
    // touchstart on others): every one tries until the context runs.
    var gestures = ['touchstart', 'touchend', 'pointerup', 'mousedown', 'keydown', 'click'];

    // Mixes `n` frames into the shared buffer and returns it as interleaved stereo.
    function mix(n) {
      Module['_sp_web_audio_fill'](n);
      return HEAPF32.subarray(A.buffer >> 2, (A.buffer >> 2) + 2 * n);
    }

    var WORKLET = [
      "registerProcessor('sortplay-out', class extends AudioWorkletProcessor {",
      '  constructor(options) {',
      '    super();',
      '    this.chunks = []; this.pos = 0; this.queued = 0; this.asked = false;',
      '    this.low = 2 * options.processorOptions.chunk;',
      '    this.port.onmessage = (e) => { this.chunks.push(e.data); this.queued += e.data.length / 2; this.asked = false; };',
      '  }',
      '  process(inputs, outputs) {',
      '    const left = outputs[0][0], right = outputs[0][1];',
      '    for (let i = 0; i < left.length; i++) {',
      '      const c = this.chunks[0];',
      '      if (!c) { left[i] = right[i] = 0; continue; }',
      '      left[i] = c[this.pos]; right[i] = c[this.pos + 1];',
      '      this.pos += 2; this.queued--;',
      '      if (this.pos >= c.length) { this.chunks.shift(); this.pos = 0; }',
      '    }',
      '    if (this.queued < this.low && !this.asked) { this.asked = true; this.port.postMessage(0); }',
      '    return true;',
      '  }',
      '});',
    ].join('\n');

    function startWorklet() {
      var chunk = Math.max(256, frames >> 1); // smaller steps than the ScriptProcessor's: less delay
      var url = URL.createObjectURL(new Blob([WORKLET], { type: 'text/javascript' }));
      return A.ctx.audioWorklet.addModule(url).then(function () {
        var node = new AudioWorkletNode(A.ctx, 'sortplay-out', {
          numberOfInputs: 0,
          numberOfOutputs: 1,
          outputChannelCount: [2],
          processorOptions: { chunk: chunk },
        });
        function send() {
          var pcm = mix(chunk).slice();
          node.port.postMessage(pcm, [pcm.buffer]);
        }
        node.port.onmessage = send;
        send();
        send();
        node.connect(A.ctx.destination);
        A.node = node;
        A.pulling = true;
      });
    }

    function startScriptProcessor() {
      A.node = A.ctx.createScriptProcessor(frames, 0, 2);
      A.node.onaudioprocess = function (ev) {
        var out = ev.outputBuffer;
        var n = Math.min(out.length, A.frames);
        var pcm = mix(n);
        var left = out.getChannelData(0), right = out.getChannelData(1);
        for (var i = 0; i < n; i++) {
          left[i] = pcm[2 * i];
          right[i] = pcm[2 * i + 1];
        }
        for (var j = n; j < out.length; j++) left[j] = right[j] = 0;
      };
      A.node.connect(A.ctx.destination);
      A.pulling = true;
    }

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
      if (A.ctx.audioWorklet && window.AudioWorkletNode) startWorklet().catch(startScriptProcessor);
      else startScriptProcessor();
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
    return SortplayAudio.pulling && SortplayAudio.ctx.state === 'running' ? 1 : 0;
  },
};

mergeInto(LibraryManager.library, LibrarySortplayAudio);
