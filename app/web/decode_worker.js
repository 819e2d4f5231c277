// The decoder worker's messages (decode_worker.cpp). In: {token, kind: 'page'
// or 'sound', name, bytes (ArrayBuffer), width, height}. Out: {token, ok,
// data (ArrayBuffer: RGBA pixels, or float samples), width, height (a sound:
// rate, channels), error}. Messages before the runtime is up wait for it.
var sortplayQueue = [];
var sortplayReady = false;

function sortplayDecode(m) {
  var bytes = new Uint8Array(m.bytes);
  var at = _malloc(bytes.length || 1);
  HEAPU8.set(bytes, at);
  var nameSize = lengthBytesUTF8(m.name) + 1;
  var name = _malloc(nameSize);
  stringToUTF8(m.name, name, nameSize);
  var out = m.kind === 'page' ? _decoder_page(name, at, bytes.length, m.width, m.height)
                              : _decoder_sound(name, at, bytes.length);
  _free(at);
  _free(name);
  if (!out) {
    postMessage({ token: m.token, ok: false, error: UTF8ToString(_decoder_error()) });
    return;
  }
  var size = _decoder_size();
  var data = HEAPU8.slice(out, out + size).buffer;
  _free(out);
  postMessage({ token: m.token, ok: true, data: data, width: _decoder_width(), height: _decoder_height() }, [data]);
}

self.onmessage = function (e) {
  if (sortplayReady) sortplayDecode(e.data);
  else sortplayQueue.push(e.data);
};

Module['onRuntimeInitialized'] = function () {
  sortplayReady = true;
  sortplayQueue.splice(0).forEach(sortplayDecode);
};
