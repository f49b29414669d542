// The records live in IndexedDB: IDBFS is mounted at SDL's folder (/libsdl) and
// pulled once before main() runs, so the store's first read sees them. Without
// IndexedDB (under node, in a browser that refuses storage) the game goes on
// with its records in memory.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var records = Module['huedropRecords'] = { mounted: false, mountpoint: '/libsdl', warned: {} };
  records.warn = function (kind, text) {
    if (records.warned[kind]) return;
    records.warned[kind] = true;
    console.warn('huedrop: ' + text);
  };
  if (typeof window === 'undefined' || typeof IDBFS === 'undefined') return;
  if (typeof indexedDB === 'undefined' || !indexedDB) {
    records.warn('storage', 'this browser keeps no IndexedDB here; the records last as long as the page');
    return;
  }
  try {
    FS.mkdir(records.mountpoint);
    FS.mount(IDBFS, {}, records.mountpoint);
  } catch (e) {
    records.warn('storage', 'the records cannot be kept in IndexedDB (' + e + '); they last as long as the page');
    return;
  }
  addRunDependency('huedrop-records');
  var done = false;
  var start = function (error) {
    if (done) return;
    done = true;
    if (error) {
      // Storage denied, a damaged database or one that never answers: nothing is
      // pushed over what it may hold, and the game starts with what it has.
      records.warn('storage', 'the stored records cannot be read (' + (error.message || error) +
        '); the game goes on with records in memory, and what is stored stays as it was');
    } else {
      records.mounted = true;
    }
    removeRunDependency('huedrop-records');
  };
  setTimeout(function () { start(new Error('IndexedDB did not answer within 5 seconds')); }, 5000);
  // Opened once first, to hear why when it cannot be (private mode, storage switched
  // off): IDBFS passes on no reason of its own.
  var pull = function () {
    try {
      FS.syncfs(true, start);
    } catch (e) {
      start(e);
    }
  };
  try {
    var probe = indexedDB.open(records.mountpoint);
    probe.onsuccess = function () {
      probe.result.close();
      pull();
    };
    probe.onerror = function (event) {
      if (event && event.preventDefault) event.preventDefault();
      start(probe.error || new Error('IndexedDB refused to open'));
    };
  } catch (e) {
    start(e);
  }
});
