// The page's record writes (--js-library): see PageStorage.h. One write at a
// time in this tab; across the game's tabs, Web Locks take turns.
mergeInto(LibraryManager.library, {
  $HuedropWrites: {
    running: false,
    wanted: false,
    retry: null,
    delay: 500,

    sync: function (populate) {
      return new Promise(function (resolve, reject) {
        FS.syncfs(populate, function (error) { if (error) reject(error); else resolve(); });
      });
    },

    // Tries again after a failure, less often the longer it lasts (at most every 8 s).
    later: function () {
      if (HuedropWrites.retry) return;
      HuedropWrites.retry = setTimeout(function () {
        HuedropWrites.retry = null;
        HuedropWrites.request();
      }, HuedropWrites.delay);
      HuedropWrites.delay = Math.min(HuedropWrites.delay * 2, 8000);
    },

    // A write worked: the next fault is told again.
    worked: function () {
      HuedropWrites.delay = 500;
      var records = Module['huedropRecords'];
      if (records) records.warned['pull'] = records.warned['push'] = false;
    },

    // Pull what the other tabs wrote, commit this tab's changes over it, push the result.
    once: function () {
      var records = Module['huedropRecords'] || { mounted: false, warn: function () {} };
      if (!records.mounted) {
        // In memory only: the page's files are all there is. (A microtask: the
        // commit never runs inside the C++ call that asked for it.)
        return Promise.resolve().then(function () {
          var local = _huedrop_records_commit();
          _huedrop_records_pushed(1);
          if (local < 0) HuedropWrites.later();
        });
      }
      return HuedropWrites.sync(true).then(function () {
        var result = _huedrop_records_commit();
        if (result < 0) HuedropWrites.later();
        if (result <= 0) {
          _huedrop_records_pushed(1);
          if (result === 0) HuedropWrites.worked();
          return;
        }
        return HuedropWrites.sync(false).then(function () {
          _huedrop_records_pushed(1);
          HuedropWrites.worked();
        }, function (error) {
          // A full quota or storage taken away: the changes wait in memory for the next try.
          _huedrop_records_pushed(0);
          records.warn('push', 'the records could not be stored (' + (error.message || error) +
            '); they stay in memory and are stored once that works again');
          HuedropWrites.later();
        });
      }, function (error) {
        // Without a fresh pull a push could undo another tab's records: nothing is committed.
        records.warn('pull', 'the stored records cannot be read (' + (error.message || error) +
          '); the changes wait in memory');
        HuedropWrites.later();
      });
    },

    run: function () {
      HuedropWrites.running = true;
      HuedropWrites.wanted = false;
      var locks = typeof navigator !== 'undefined' && navigator.locks;
      var turn;
      if (locks && locks.request) {
        turn = locks.request('huedrop-records', function () { return HuedropWrites.once(); });
      } else {
        var records = Module['huedropRecords'];
        if (records && records.mounted) {
          records.warn('locks', 'this page has no Web Locks (it is not served over https or from this machine): ' +
            'two tabs of the game writing at the same moment may lose one tab\'s new records');
        }
        turn = HuedropWrites.once();
      }
      Promise.resolve(turn).catch(function (error) {
        console.warn('huedrop: writing the records failed: ' + (error && error.message || error));
      }).then(function () {
        HuedropWrites.running = false;
        if (HuedropWrites.wanted) HuedropWrites.run();
      });
    },

    request: function () {
      HuedropWrites.wanted = true;
      if (!HuedropWrites.running) HuedropWrites.run();
    },
  },

  huedrop_records_request__deps: ['$HuedropWrites'],
  huedrop_records_request: function () {
    // Started at once (a hidden page may get no later task), committed only in a
    // later callback: never inside the C++ call that asked.
    HuedropWrites.request();
  },
});
