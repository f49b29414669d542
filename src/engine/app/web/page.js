// The engine's side of the web page (--js-library): see WebPage.h. Nothing
// here runs under node (the unit suites), where there is no page.
mergeInto(LibraryManager.library, {
  // The frames run so far, and those waiting for a count of them (afterFrames).
  $HuedropFrames: {
    count: 0,
    seconds: 0,
    waiters: [],
  },

  // A report of the engine's in screen pixels, with its rectangle moved to CSS
  // pixels of the page (where a finger or the mouse would touch it).
  $HuedropControls__deps: ['malloc', 'free'],
  $HuedropControls: {
    inCss: function (control, screen) {
      var canvas = Module['canvas'];
      if (!control['rect'] || !canvas || !(screen['width'] > 0) || !(screen['height'] > 0)) return control;
      var box = canvas.getBoundingClientRect();
      var sx = box.width / screen['width'], sy = box.height / screen['height'];
      var r = control['rect'];
      control['rect'] = { 'x': box.left + r['x'] * sx, 'y': box.top + r['y'] * sy,
                          'width': r['width'] * sx, 'height': r['height'] * sy };
      return control;
    },
    screenInCss: function () {
      var box = Module['canvas'] ? Module['canvas'].getBoundingClientRect() : { width: 0, height: 0 };
      return { 'width': box.width, 'height': box.height };
    },
    one: function (path) {
      var size = lengthBytesUTF8(String(path)) + 1;
      var text = _malloc(size);
      stringToUTF8(String(path), text, size);
      var reply;
      try {
        reply = JSON.parse(UTF8ToString(_huedrop_page_control(text)));
      } finally {
        _free(text);
      }
      var control = HuedropControls.inCss(reply['control'], reply['screen']);
      control['screen'] = HuedropControls.screenInCss();
      return control;
    },
    all: function () {
      var reply = JSON.parse(UTF8ToString(_huedrop_page_controls()));
      reply['controls'].forEach(function (c) { HuedropControls.inCss(c, reply['screen']); });
      reply['screen'] = HuedropControls.screenInCss();
      return reply;
    },
  },

  huedrop_page_frame_ended__deps: ['$HuedropFrames'],
  huedrop_page_frame_ended: function (seconds) {
    HuedropFrames.count += 1;
    HuedropFrames.seconds += seconds;
    var due = [];
    HuedropFrames.waiters = HuedropFrames.waiters.filter(function (w) {
      if (HuedropFrames.count < w.count || HuedropFrames.seconds < w.seconds) return true;
      due.push(w);
      return false;
    });
    due.forEach(function (w) { w.resolve(HuedropFrames.count); });
  },

  huedrop_page_watch__deps: ['$HuedropFrames', '$HuedropControls'],
  huedrop_page_watch: function () {
    if (typeof window === 'undefined') return;
    Module['huedrop'] = {
      back: function () { _huedrop_page_back(); },
      paused: function () { return _huedrop_page_paused() !== 0; },
      // The object at a "/"-separated path of names in the current scene: its
      // rectangle in CSS pixels, whether it shows and whether a tap at its centre
      // reaches it now (see ControlReport.h); "screen" is the canvas in CSS pixels.
      control: function (path) { return HuedropControls.one(path); },
      // Every button and carousel of the current scene, reported as control() does.
      controls: function () { return HuedropControls.all(); },
      // The frames the game has run since the page started.
      frames: function () { return HuedropFrames.count; },
      // Resolves (with the frame count) once `count` more frames have run and the
      // game's real clock has moved on by `seconds` over them.
      afterFrames: function (count, seconds) {
        return new Promise(function (resolve) {
          HuedropFrames.waiters.push({ count: HuedropFrames.count + (count || 0),
                                       seconds: HuedropFrames.seconds + (seconds || 0), resolve: resolve });
        });
      },
      replay: function () { return UTF8ToString(_huedrop_page_replay()); },
      // Frames drawn whole (on) or only their changed parts (off, the default).
      wholeFrames: function (on) { _huedrop_gl_whole_frames(on ? 1 : 0); },
      // Resolves once `count` more frames have been drawn in parts, each then read,
      // drawn whole over a cleared canvas and read again: for each, the canvas's
      // size, the share of it the parts covered, how many pixels differ and the
      // first that does (x, y and both colours as 0xAABBGGRR).
      checkParts: function (count) {
        return new Promise(function (resolve) {
          Module['huedropPartsCheck'] = { left: Math.max(1, count | 0), frames: [], resolve: resolve };
        });
      },
    };

    // A hidden tab or a locked phone: pause and write the records while the page still runs.
    var hidden = function () { _huedrop_page_hidden(); };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') hidden();
    });
    window.addEventListener('pagehide', hidden);

    // The browser's back (a phone's back key or gesture) takes an entry of the
    // game's own from the history and puts it back: it never leaves the page by
    // accident, and the game sees its back key.
    var trap = { huedrop: 'back' };
    if (!history.state || history.state.huedrop !== 'back') history.pushState(trap, '');
    // Leaving goes back past the game's two entries. The first entry of a tab is
    // where it started (a blank page, the browser's start page, or nothing at all
    // for an app opened from the home screen): there is somewhere to go back to
    // only with a page after it, or when a link brought the player here.
    var earlier = history.length - 2;
    var canLeave = earlier >= 2 || (earlier >= 1 && document.referrer !== '');
    Module['huedrop'].canLeave = function () { return canLeave; };
    window.addEventListener('popstate', function () {
      if (Module['huedropLeaving']) return;
      history.pushState(trap, '');
      _huedrop_page_back();
    });

    // Browsers start sound only from a user's gesture, and Chromium refuses the
    // resume SDL tries on touchstart: these events are gestures it accepts. It
    // stays listening, as a phone call or another app can suspend the sound again.
    var unlock = function () {
      var sdl = Module['SDL2'];
      var context = sdl && sdl.audioContext;
      if (context && context.state !== 'running' && context.resume) context.resume().catch(function () {});
    };
    ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
      window.addEventListener(type, unlock, true);
    });
  },

  // A screen held in the hand: its main pointer is a finger.
  huedrop_page_handheld: function () {
    if (typeof window === 'undefined') return 0;
    var coarse = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
    return coarse || (navigator.maxTouchPoints || 0) > 0 ? 1 : 0;
  },

  huedrop_page_first_frame: function () {
    if (typeof window === 'undefined') return;
    if (typeof Module['onFirstFrame'] === 'function') Module['onFirstFrame']();
    window.dispatchEvent(new Event('huedrop-first-frame'));
  },

  huedrop_page_run_ended: function (quit) {
    if (typeof window === 'undefined') return;
    if (!quit) {
      window.dispatchEvent(new Event('huedrop-stopped'));
      return;
    }
    // The game quit (back on its menu), as an app closes on a phone: back to the
    // page before the game's two history entries; with none, the game starts again.
    Module['huedropLeaving'] = true;
    window.dispatchEvent(new Event('huedrop-quit'));
    history.go(-2);
    setTimeout(function () { location.reload(); }, 500);
  },
});
