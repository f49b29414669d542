// The page's record writes (--js-library): see PageStorage.h. One write at a
// time in this tab; across the game's tabs, Web Locks take turns.
mergeInto(LibraryManager.library, {
  $HuedropWrites__deps: ['$IDBFS', '$FS', '$PATH'],
  $HuedropWrites: {
    running: false,
    wanted: false,
    retry: null,
    delay: 500,
    // The page's copy of the game's folder made what IndexedDB holds (records-pre.js).
    pull: function () {
      return new Promise(function (resolve, reject) {
        Module['huedropRecords'].pull(function (error) { if (error) reject(error); else resolve(); });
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

    // Tells the page that a write reached the storage (or the memory, where there is
    // none): "huedrop-records-stored", for whoever waits on the records, such as tests.
    stored: function () {
      if (typeof window !== 'undefined' && window.dispatchEvent) window.dispatchEvent(new Event('huedrop-records-stored'));
    },

    // A write worked: the next fault is told again.
    worked: function () {
      HuedropWrites.delay = 500;
      var records = Module['huedropRecords'];
      if (records) records.warned['pull'] = records.warned['push'] = false;
    },

    // The paths of the files and folders under the records' mount, as the page has them.
    localPaths: function (mount) {
      var paths = {};
      IDBFS.getLocalSet(mount, function (error, local) {
        if (!error) Object.keys(local.entries).forEach(function (path) { paths[path] = true; });
      });
      return paths;
    },

    // IDBFS's push, but what IndexedDB holds and the page did not have at its pull (a
    // file another page kept aside meanwhile, without the lock) stays: only what the
    // page removed since its pull is removed. One transaction: all of it or nothing.
    push: function (mount, pulled) {
      return new Promise(function (resolve, reject) {
        IDBFS.getLocalSet(mount, function (error, local) {
          if (error) return reject(error);
          IDBFS.getRemoteSet(mount, function (error, remote) {
            if (error) return reject(error);
            var records = Module['huedropRecords'];
            var create = Object.keys(local.entries).filter(function (path) {
              var there = remote.entries[path];
              // A timestamp that is no Date (planted, or left by something else) counts as different.
              return !there || !records.sameTime(there['timestamp'], local.entries[path]['timestamp']);
            });
            var remove = Object.keys(remote.entries).filter(function (path) {
              return !local.entries[path] && pulled[path];
            });
            if (!create.length && !remove.length) return resolve();
            var transaction;
            try {
              transaction = remote.db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
            } catch (e) {
              return reject(e);
            }
            var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
            var failed = null;
            var fail = function (e) {
              if (failed) return;
              failed = e || new Error('IndexedDB refused the write');
              try { transaction.abort(); } catch (ignored) { /* already over */ }
            };
            transaction.oncomplete = function () { if (failed) reject(failed); else resolve(); };
            transaction.onerror = function (e) { fail(transaction.error || (e.target && e.target.error)); e.preventDefault(); };
            transaction.onabort = function () { fail(transaction.error); reject(failed); };
            // Folders before their files; files before their folders go.
            create.sort().forEach(function (path) {
              IDBFS.loadLocalEntry(path, function (e, entry) {
                if (e) return fail(e);
                IDBFS.storeRemoteEntry(store, path, entry, function (e) { if (e) fail(e); });
              });
            });
            remove.sort().reverse().forEach(function (path) {
              IDBFS.removeRemoteEntry(store, path, function (e) { if (e) fail(e); });
            });
          });
        });
      });
    },

    // Pull what the other tabs wrote, commit this tab's changes over it, push the result.
    once: function () {
      var records = Module['huedropRecords'] || { mounted: false, warn: function () {} };
      if (!records.mounted) {
        // In memory only: the page's files are all there is. (A microtask: the
        // commit never runs inside the C++ call that asked for it.)
        return Promise.resolve().then(function () {
          var local = _huedrop_records_settle_kept() | _huedrop_records_commit();
          _huedrop_records_pushed(1);
          if (local & 2) HuedropWrites.later();
          HuedropWrites.stored();
        });
      }
      var mount = FS.lookupPath(records.mountpoint).node.mount;
      return HuedropWrites.pull().then(function () {
        var pulled = HuedropWrites.localPaths(mount);
        // The files kept beside the records (best replays) are weighed again against what the
        // pull brought, which another tab may have stored meanwhile: inside the lock, so two
        // tabs never both win.
        var settled = _huedrop_records_settle_kept();
        // What pages kept on their way out is folded in by this commit, and forgotten once stored.
        var kept = records.takeKept();
        var result = _huedrop_records_commit() | settled;
        if (result & 2) HuedropWrites.later();
        if (!(result & 1)) {
          _huedrop_records_pushed(1);
          if (!(result & 2)) {
            HuedropWrites.worked();
            records.forgetKept(kept);
          }
          HuedropWrites.stored();
          return;
        }
        return HuedropWrites.push(mount, pulled).then(function () {
          _huedrop_records_pushed(1);
          if (!(result & 2)) {
            HuedropWrites.worked();
            records.forgetKept(kept);
          }
          HuedropWrites.stored();
        }, function (error) {
          // A full quota or storage taken away: the changes wait in memory for the next try.
          _huedrop_records_pushed(0);
          records.warn('push', 'the records could not be stored (' + (error && error.message || error) +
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

    // The page is going away: the file is kept in localStorage, and one IndexedDB write,
    // started before this returns, stores it too (with the folders above it, which a new
    // player's storage may not have yet). Both bypass the lock and the pull, so they
    // only ever add a file of the page's own; the next write folds either in.
    keepAside: function (path, text) {
      var records = Module['huedropRecords'];
      if (!records || typeof window === 'undefined') return;
      // localStorage first: it is written before this returns, whatever else the page
      // has under way. Chromium drops an IndexedDB write begun as the page unloads when
      // one of the page's own (a pull or a push) still holds the store: the new one waits
      // behind it and dies with the page.
      try {
        window.localStorage.setItem(records.keptPrefix + path, text);
      } catch (e) {
        records.warn('aside-local', 'the records could not be kept in localStorage (' + (e.message || e) + ')');
      }
      if (!records.mounted) return;
      var db = IDBFS.dbs[records.mountpoint];
      if (!db) return;
      var warn = function (why) {
        records.warn('aside', 'the records could not be kept for the next visit (' + why + ')');
      };
      try {
        var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        var folders = [];
        for (var folder = PATH.dirname(path); folder.length > records.mountpoint.length; folder = PATH.dirname(folder)) {
          folders.unshift(folder);
        }
        folders.forEach(function (folder) {
          var stat = FS.stat(folder);
          store.put({ 'timestamp': stat.mtime, 'mode': stat.mode }, folder);
        });
        store.put({ 'timestamp': new Date(), 'mode': 33188 /* a regular file, 0644 */,
          'contents': new TextEncoder().encode(text) }, path);
        // A full quota ends the transaction (abort) rather than one request.
        transaction.onabort = function () { warn(transaction.error && transaction.error.message || 'refused'); };
        transaction.oncomplete = function () { HuedropWrites.stored(); };
        // Sent now: a page being unloaded never reaches the end of its task, where a
        // transaction would commit by itself, and Chromium drops it with the page.
        if (transaction.commit) transaction.commit();
      } catch (e) {
        warn(e.message || e);
      }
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

  huedrop_records_keep_aside__deps: ['$HuedropWrites'],
  huedrop_records_keep_aside: function (path, text) {
    HuedropWrites.keepAside(UTF8ToString(path), UTF8ToString(text));
  },
});
