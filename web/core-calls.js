// Put after the core's own script (--post-js): Encrypt, Decrypt and IsBlank as the page's script
// calls them, with strings, over the core's calls on bytes (PageCore.h). A string crosses as
// UTF-8 that the browser's own encoder writes into the core's memory and its own decoder reads
// back from there. (Written without classes or spread, which this Emscripten's optimiser cannot
// read.)
(function () {
  var encoder = new TextEncoder();
  // A deciphered message may begin with a byte-order mark, which the page gives back as
  // quillmere-cli does; a decoder drops one by default.
  var decoder = new TextDecoder('utf-8', { ignoreBOM: true });

  // Half a surrogate pair, which an encoder would turn into U+FFFD: a high one not followed by a
  // low one, or a low one not after a high one.
  var loneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?:^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/;
  var isWellFormed = String.prototype.isWellFormed
    ? function (text) { return text.isWellFormed(); }
    : function (text) { return !loneSurrogate.test(text); };

  // Writes the texts' UTF-8 one after another into the core's argument room and returns their
  // sizes in bytes. A UTF-16 unit takes at most three bytes of UTF-8.
  function put(texts) {
    var room = 0;
    texts.forEach(function (text) { room += 3 * text.length; });
    var at = Module['ArgumentRoom'](room);
    // Read after the call: taking the room may have grown the core's memory, and its views.
    var memory = HEAPU8;
    return texts.map(function (text) {
      var written = encoder.encodeInto(text, memory.subarray(at, at + 3 * text.length)).written;
      at += written;
      return written;
    });
  }

  function text(address, size) {
    return decoder.decode(HEAPU8.subarray(address, address + size));
  }

  // {hex, fault, sentence}: the hex and fault '' when the message can be sent, otherwise hex '',
  // the fault's name and the sentence for the status line.
  Module['Encrypt'] = function (message, key) {
    var wellFormed = isWellFormed(message);
    var sizes = put([wellFormed ? message : '', key]);
    var encrypted = Module['EncryptBytes'](sizes[0], sizes[1], wellFormed);
    return {
      hex: text(encrypted.hex, encrypted.hexSize),
      fault: encrypted.fault,
      sentence: encrypted.sentence,
    };
  };

  // {message, verdict, sentence}: what the hex deciphers to and what the cipher text looked like.
  Module['Decrypt'] = function (hex, key) {
    var sizes = put([hex, key]);
    var decrypted = Module['DecryptBytes'](sizes[0], sizes[1]);
    return {
      message: text(decrypted.message, decrypted.messageSize),
      verdict: decrypted.verdict,
      sentence: decrypted.sentence,
    };
  };

  Module['IsBlank'] = function (source) {
    return Module['IsBlankBytes'](put([source])[0]);
  };

  // "Empty", "Blank" or "Usable", for the key field as it stands.
  Module['KeyVerdict'] = function (key) {
    return Module['KeyVerdictBytes'](put([key])[0]);
  };
})();
