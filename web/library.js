// The page's own pieces of the compiler's JavaScript library (linked with --js-library).
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas's backing store by this ratio. At 3 device pixels a CSS pixel a phone's
  // canvas is 1170 x 2532 and a browser that draws WebGL in software manages 15 frames a second
  // of a merge; at 2 (780 x 1688) it keeps 60, and the texts, rendered at the backing store's
  // size, stay sharper than at 1. So the ratio stops at the page's Module.hexmireMaxPixelRatio.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio === "number" && devicePixelRatio) || 1.0;
    var most = Module["hexmireMaxPixelRatio"] || 2;
    return Math.min(ratio, most);
  },
});
