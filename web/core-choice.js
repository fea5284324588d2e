// After the two builds of the core in the page's core script: QuillmereCore starts the one with
// WebAssembly's 128-bit SIMD where the browser validates SIMD, and the portable one otherwise or
// when options.engine is 'portable' (as the tests ask). options go on to the core as its module.
var QuillmereCore = (function () {
  // A module of one function that makes a 128-bit value (i32.const 0, i8x16.splat): valid only
  // where the browser runs SIMD.
  var simdProbe = new Uint8Array([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,  // magic and version
    0x01, 0x05, 0x01, 0x60, 0x00, 0x01, 0x7b,        // type: () -> v128
    0x03, 0x02, 0x01, 0x00,                          // one function of that type
    0x0a, 0x08, 0x01, 0x06, 0x00, 0x41, 0x00, 0xfd, 0x0f, 0x0b,  // its body
  ]);
  var runsSimd = typeof WebAssembly === 'object' && WebAssembly.validate(simdProbe);
  return function (options) {
    var portable = !runsSimd || (options !== undefined && options.engine === 'portable');
    return (portable ? QuillmereCorePortable : QuillmereCoreSimd128)(options);
  };
})();
if (typeof module === 'object') module.exports = QuillmereCore;
