// Put before the core's own script (--pre-js). Emscripten reads each string the core returns with
// a TextDecoder, which by default drops a byte-order mark at the start of what it reads. A
// deciphered message may begin with one, and the page must give it back as quillmere-cli does.
// (Written without classes or spread, which this Emscripten's optimiser cannot read.)
var TextDecoder = (function (Decoder) {
  return function (label) {
    return new Decoder(label, { ignoreBOM: true });
  };
})(globalThis.TextDecoder);
