// The records live in IndexedDB: IDBFS is mounted at SDL's folder (/libsdl) and
// pulled once before main() runs, so the store's first read sees them. Without
// IndexedDB (under node, in a browser that refuses storage) the game goes on
// with its records in memory.
//
// The pull is the game's own rather than IDBFS's: the database is shared with
// whatever else the site keeps there, and one entry IDBFS cannot read (a
// timestamp that is no Date, a file with no contents) made every later pull
// and push throw. Entries outside the game's folder are left alone and never
// pulled; malformed ones inside it are mended, set aside or removed, each with
// a warning, and storing goes on.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var records = Module['huedropRecords'] = { mounted: false, mountpoint: '/libsdl', warned: {} };
  // SDL_GetPrefPath's folder for the game ("huedrop", "Huedrop").
  records.folder = records.mountpoint + '/huedrop/Huedrop';
  // What a page going away kept of its changes, where nothing can delay it (see keepAside in records.js).
  records.keptPrefix = 'huedrop-kept:';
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

  var FILE = 32768, FOLDER = 16384, TYPE = 61440;
  var isFolder = function (mode) { return (mode & TYPE) === FOLDER; };

  // The game's folder, the folders above it inside the mount, and everything below it.
  records.ours = function (path) {
    if (typeof path !== 'string') return false;
    if (path === records.folder || path.indexOf(records.folder + '/') === 0) return true;
    return path.length > records.mountpoint.length && records.folder.indexOf(path + '/') === 0;
  };
  var above = function (path) {
    var folders = [];
    for (var f = PATH.dirname(path); f.length > records.mountpoint.length; f = PATH.dirname(f)) folders.push(f);
    return folders;
  };
  var cleanPath = function (path) {
    if (path.indexOf('//') >= 0 || path.charAt(path.length - 1) === '/') return false;
    return path.split('/').every(function (part) { return part !== '.' && part !== '..'; });
  };
  // IDBFS stores a file's bytes as the typed array MEMFS had them in (an Int8Array here).
  var isBytes = function (c) { return ArrayBuffer.isView(c) && c.BYTES_PER_ELEMENT === 1 && !(c instanceof DataView); };
  var isDate = function (t) { return t instanceof Date && !isNaN(t.getTime()); };
  records.sameTime = function (a, b) { return isDate(a) && isDate(b) && a.getTime() === b.getTime(); };

  // What is wrong with one of the game's entries, and what becomes of it: none, 'mend'
  // (its contents are good: a fresh timestamp and mode), 'aside' (kept under another
  // name) or 'remove'.
  var judge = function (path, entry, wantedFolders) {
    if (!cleanPath(path)) return { fate: 'remove', why: 'a path with "." or ".." or an empty part' };
    if (!entry || typeof entry !== 'object') return { fate: 'remove', why: 'not an entry' };
    var hasContents = isBytes(entry['contents']);
    var folderWanted = wantedFolders[path] === true;
    var mode = entry['mode'];
    if (typeof mode === 'number' && isFolder(mode)) {
      if (!isDate(entry['timestamp'])) return { fate: 'mend', why: 'a folder with no proper timestamp' };
      return null;
    }
    if (folderWanted) {
      return hasContents ? { fate: 'aside', why: 'a file where the game needs a folder' }
                         : { fate: 'remove', why: 'no folder, where the game needs one' };
    }
    if (!hasContents) return { fate: 'remove', why: 'a file with no contents (or contents that are no bytes)' };
    if (typeof mode !== 'number' || (mode & TYPE) !== FILE) return { fate: 'mend', why: 'a file with no proper mode' };
    if (!isDate(entry['timestamp'])) return { fate: 'mend', why: 'a file with no proper timestamp' };
    return null;
  };

  // Connections close when another page wants the database gone or upgraded, rather
  // than keep it waiting ("blocked") for as long as the game's tab is open; the next
  // write opens a new one.
  var getDB = IDBFS.getDB;
  IDBFS.getDB = function (name, callback) {
    getDB(name, function (error, db) {
      if (db && !db.huedropWatched) {
        db.huedropWatched = true;
        db.onversionchange = function () {
          db.close();
          if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name];
        };
      }
      callback(error, db);
    });
  };

  // What pages that went away kept in localStorage goes into the page's files as their
  // kept-aside files, for the store to fold in; the keys of what went in, with its text.
  records.takeKept = function () {
    var taken = {};
    var storage;
    try { storage = window.localStorage; } catch (e) { return taken; }
    if (!storage) return taken;
    for (var i = 0; i < storage.length; ++i) {
      var key = storage.key(i);
      if (!key || key.indexOf(records.keptPrefix) !== 0) continue;
      var path = key.slice(records.keptPrefix.length);
      var text = storage.getItem(key);
      if (!records.ours(path) || !cleanPath(path) || PATH.dirname(path) !== records.folder || text === null) continue;
      try {
        FS.mkdirTree(records.folder);
        FS.writeFile(path, text);
        taken[key] = text;
      } catch (e) {
        records.warn('kept', 'the records kept for this visit in ' + key + ' could not be read (' + e + ')');
      }
    }
    return taken;
  };
  // Once what was taken is stored for good: it goes, unless a page kept something newer there since.
  records.forgetKept = function (taken) {
    try {
      Object.keys(taken).forEach(function (key) {
        if (window.localStorage.getItem(key) === taken[key]) window.localStorage.removeItem(key);
      });
    } catch (e) { /* kept for the next write */ }
  };

  // Makes the page's copy of the game's folder what IndexedDB holds. Calls done(error).
  records.pull = function (done) {
    var mount = FS.lookupPath(records.mountpoint).node.mount;
    IDBFS.getDB(records.mountpoint, function (error, db) {
      if (error) return done(error);
      var remote = {};
      var junk = [];
      var transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (e) {
        return done(e);
      }
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var failed = null;
      transaction.onerror = function (e) { failed = failed || transaction.error; e.preventDefault(); };
      transaction.onabort = function () { done(failed || transaction.error || new Error('the read was aborted')); };
      transaction.oncomplete = function () {
        if (failed) return done(failed);
        junk.forEach(function (j) {
          records.warn('junk ' + j.path, 'the stored entry ' + j.path + ' is not one the game can use (' + j.why + '); ' +
            (j.fate === 'mend' ? 'it is mended' : j.fate === 'aside' ? 'it is kept as ' + j.path + '.set-aside' : 'it is removed'));
        });
        try {
          mirror(mount, remote);
        } catch (e) {
          return done(e);
        }
        done(null);
      };
      var entries = {};
      store.openCursor().onsuccess = function (event) {
        var cursor = event.target.result;
        if (cursor) {
          if (records.ours(cursor.key)) entries[cursor.key] = cursor.value;
          return cursor.continue();
        }
        // Every folder above an entry, and the game's own folder, must be a folder.
        var wantedFolders = {};
        wantedFolders[records.folder] = true;
        above(records.folder).forEach(function (f) { wantedFolders[f] = true; });
        Object.keys(entries).forEach(function (path) {
          above(path).forEach(function (f) { wantedFolders[f] = true; });
        });
        Object.keys(entries).sort().forEach(function (path) {
          var entry = entries[path];
          var verdict = judge(path, entry, wantedFolders);
          if (!verdict) {
            remote[path] = entry;
            return;
          }
          verdict.path = path;
          junk.push(verdict);
          try {
            if (verdict.fate === 'mend') {
              var mended = { 'timestamp': new Date(), 'mode': isBytes(entry['contents']) ? 33188 : 16877 };
              if (isBytes(entry['contents'])) mended['contents'] = entry['contents'];
              store.put(mended, path);
              remote[path] = mended;
            } else {
              if (verdict.fate === 'aside')
                store.put({ 'timestamp': new Date(), 'mode': 33188, 'contents': entry['contents'] }, path + '.set-aside');
              store.delete(path);
            }
          } catch (e) {
            failed = failed || e;
          }
        });
      };
    });
  };

  // The page's files under the game's folder become those of remote: what is not there
  // goes, what is newer there comes. Nothing outside the game's folder is touched.
  var mirror = function (mount, remote) {
    var local = {};
    IDBFS.getLocalSet(mount, function (error, set) {
      if (error) throw error;
      local = set.entries;
    });
    Object.keys(local).filter(records.ours).sort().reverse().forEach(function (path) {
      var there = remote[path];
      var stat = FS.stat(path);
      if (there && isFolder(there['mode']) === FS.isDir(stat.mode)) return;
      if (FS.isDir(stat.mode)) {
        // Only the folders the game keeps empty of anything else are taken away.
        if (FS.readdir(path).length <= 2) FS.rmdir(path);
      } else {
        FS.unlink(path);
      }
    });
    Object.keys(remote).sort().forEach(function (path) {
      var entry = remote[path];
      var here = local[path];
      var exists = false;
      try { FS.stat(path); exists = true; } catch (e) { /* not here */ }
      if (exists && here && records.sameTime(here['timestamp'], entry['timestamp'])) return;
      above(path).reverse().forEach(function (f) {
        try { FS.stat(f); } catch (e) { FS.mkdir(f); }
      });
      if (isFolder(entry['mode'])) {
        if (!exists) FS.mkdir(path);
      } else {
        var bytes = entry['contents'];
        FS.writeFile(path, new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength));
      }
      FS.chmod(path, entry['mode']);
      FS.utime(path, entry['timestamp'], entry['timestamp']);
    });
  };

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
    // The store's first read folds in what pages kept on their way out (its first
    // write stores that for good, and only then is it forgotten here).
    records.takeKept();
    removeRunDependency('huedrop-records');
  };
  setTimeout(function () { start(new Error('IndexedDB did not answer within 5 seconds')); }, 5000);
  // Opened once first, to hear why when it cannot be (private mode, storage switched
  // off): IDBFS passes on no reason of its own.
  var pull = function () {
    try {
      records.pull(start);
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
