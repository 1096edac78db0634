// The page around the game: what it is told (notices), one tab at a time (a Web Lock), the
// picture shared as a phone shares it, the files kept for offline play (the service worker),
// and a console that stays quiet unless the address asks for ?verbose.
"use strict";
(function () {
  var verbose = /(^|[?&])verbose(=|&|$)/.test(location.search.slice(1));
  var cover = document.getElementById("cover");
  var coverLine = document.getElementById("cover-line");
  var notices = document.getElementById("notices");
  var canvas = document.getElementById("canvas");

  // --- notices ---------------------------------------------------------------------------------
  // Each sentence is said once a page. Lasting ones (storage, damaged files) stay until the
  // player taps OK; brief ones (what a share did) go by themselves.
  var said = {};
  function notice(text, brief) {
    if (!text || said[text]) return;
    said[text] = true;
    var box = document.createElement("div");
    box.className = "notice";
    var words = document.createElement("span");
    words.textContent = text;
    var ok = document.createElement("button");
    ok.type = "button";
    ok.textContent = "OK";
    ok.addEventListener("click", function () { box.remove(); });
    box.appendChild(words);
    box.appendChild(ok);
    notices.appendChild(box);
    if (brief) setTimeout(function () { box.remove(); }, 6000);
  }

  function showCover(text) {
    coverLine.textContent = text;
    cover.hidden = false;
  }

  // --- the game's module -----------------------------------------------------------------------
  // Plain lines are the game's log; warnings and errors say so at their start.
  function printErr(text) {
    if (/^error:/.test(text)) console.error(text);
    else if (/^warning:/.test(text)) console.warn(text);
    else if (verbose) console.log(text);
  }
  var Module = (window.Module = {
    canvas: canvas,
    hexmireVerbose: verbose,
    // The canvas's backing store has at most 2 pixels a CSS pixel (web/library.js says why).
    hexmireMaxPixelRatio: 2,
    // The game reads its sounds and pictures as files: the browser need not decode them first
    // (that held the page's thread for a tenth of a second a sound).
    noAudioDecoding: true,
    noImageDecoding: true,
    print: function (text) { if (verbose) console.log(text); },
    printErr: printErr,
    setStatus: function () {},
    hexmireNotice: function (text) { notice(text, false); },
    onAbort: function (what) { showCover("Hexmire stopped: " + what + ". Reload the page to play again."); },
    preRun: [],
    // The game starts over a few frames, painting its first screen behind the cover; it calls
    // this once that screen is drawn whole.
    hexmireShown: function () {
      cover.hidden = true;
      window.hexmireStarted = performance.now();
      takeOverWhenReady();
      keepOffline();
    },
    hexmireFailed: function () {
      showCover("Hexmire cannot start here. Reload the page to try again.");
    },
  });

  // --- one tab plays ----------------------------------------------------------------------------
  // The game waits for the lock before it reads or writes anything; a second tab says why it
  // waits and starts by itself once the first one is closed (or has crashed: the lock frees
  // itself). A browser without locks plays as before.
  var lockName = "hexmire-game";
  if (navigator.locks && navigator.locks.request) {
    Module.preRun.push(function () {
      Module.addRunDependency("hexmire-lock");
      // Held for the page's whole life: the promise never settles.
      var play = function () {
        window.hexmireOtherTab = false;
        coverLine.textContent = "Loading…";
        Module.removeRunDependency("hexmire-lock");
        return new Promise(function () {});
      };
      navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
        if (lock) return play();
        window.hexmireOtherTab = true;
        showCover("Hexmire is open in another tab. Play there: this tab saves nothing. " +
                  "Close the other tab and the game starts here.");
        navigator.locks.request(lockName, play);
        return null;
      });
    });
  }

  // --- sharing ----------------------------------------------------------------------------------
  // The picture goes to the phone's share sheet as a file, with the text; where files cannot be
  // shared it is downloaded as Hexmire.png and the text put on the clipboard.
  function download(file) {
    var url = URL.createObjectURL(file);
    var a = document.createElement("a");
    a.href = url;
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }
  function copy(text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return Promise.resolve(false);
    return navigator.clipboard.writeText(text).then(function () { return true; }, function () { return false; });
  }
  Module.hexmireShare = function (bytes, text) {
    var file = new File([bytes], "Hexmire.png", { type: "image/png" });
    var data = { files: [file], text: text };
    var record = function (how) { window.hexmireShared = { how: how, size: bytes.length, text: text }; };
    var fallBack = function () {
      download(file);
      return copy(text).then(function (copied) {
        record(copied ? "download+clipboard" : "download");
        notice(copied ? "The picture is saved as Hexmire.png and the text is copied: paste it beside the picture."
                      : "The picture is saved as Hexmire.png. The text to send with it: " + text, true);
      });
    };
    if (navigator.canShare && navigator.share && navigator.canShare(data)) {
      return navigator.share(data).then(function () { record("share"); }, function (e) {
        // The player closed the share sheet: nothing more to do.
        if (e && e.name === "AbortError") { record("cancelled"); return; }
        return fallBack();
      });
    }
    return fallBack();
  };

  // --- haptics ----------------------------------------------------------------------------------
  Module.hexmireVibrate = function (pattern) {
    if (navigator.vibrate) navigator.vibrate(pattern);
  };

  // --- offline ----------------------------------------------------------------------------------
  // The worker keeps every file of one build. A new build waits until this page has started
  // (it needs no file after that), then takes over: the next start is wholly the new build.
  var registration = null;
  function takeOverWhenReady() {
    if (registration && registration.waiting && window.hexmireStarted !== undefined)
      registration.waiting.postMessage("take-over");
  }
  // Registered once the game shows and the page is idle: the worker's install fetches and checks
  // every file again, which would compete with the start for the network and the CPU.
  function keepOffline() {
    if (!("serviceWorker" in navigator) || registration) return;
    var watch = function (worker) {
      if (worker) worker.addEventListener("statechange", takeOverWhenReady);
    };
    var register = function () {
      navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).then(function (reg) {
        registration = reg;
        watch(reg.installing);
        reg.addEventListener("updatefound", function () { watch(reg.installing); });
        takeOverWhenReady();
      }, function (e) {
        if (verbose) console.log("no offline copy: " + e);
      });
    };
    if (window.requestIdleCallback) requestIdleCallback(register, { timeout: 3000 });
    else setTimeout(register, 1000);
  }

  // --- the screen -------------------------------------------------------------------------------
  // Browsers start sound only after a tap or a key; the first one wakes the game's audio (the
  // game opens its sound device and reads its clips only then).
  function wakeAudio() {
    Module.hexmireTouched = true;
    var sdl = Module["SDL2"];
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (type) {
    document.addEventListener(type, wakeAudio, true);
  });
  // A long press selects nothing and opens no menu; two fingers or a double tap do not zoom.
  ["contextmenu", "selectstart", "gesturestart", "dblclick"].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
  // The game reads the canvas's size when the window is resized; the safe areas can change
  // without one (a phone turned), so any change of the stage's size counts as a resize.
  if (window.ResizeObserver) {
    new ResizeObserver(function () { window.dispatchEvent(new Event("resize")); })
      .observe(document.getElementById("stage"));
  }
})();
