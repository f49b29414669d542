// The engine's side of the web page (--js-library): see WebPage.h. Nothing
// here runs under node (the unit suites), where there is no page.
mergeInto(LibraryManager.library, {
  huedrop_page_watch: function () {
    if (typeof window === 'undefined') return;
    Module['huedrop'] = {
      back: function () { _huedrop_page_back(); },
      paused: function () { return _huedrop_page_paused() !== 0; },
      replay: function () { return UTF8ToString(_huedrop_page_replay()); },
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
