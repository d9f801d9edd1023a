// Runs before main(): fetches the first asset pack, brings the saved progress back from
// IndexedDB, keeps it there after each write, and starts the sound on the first touch,
// click or key press. Later packs come when the game asks (src/platform/assets/AssetPacks.h).

// ?autoplay in the page's address lets the tracing bot play the game page (--autoplay).
if (new URLSearchParams(location.search).has('autoplay')) {
  Module.arguments = (Module.arguments || []).concat(['--autoplay']);
}
Module.preRun = Module.preRun || [];

// The asset packs (web/package_web.py): packs.json names them; a pack is its files one
// after another, and each is written under /assets when its pack is in.
(function () {
  var packs = {};          // name -> the index's entry
  var loading = {};        // name -> {received, total, blocking}
  Module.tracewildPacksArrived = [];
  function progress() {
    var received = 0, total = 0, blocking = false;
    for (var n in loading) {
      if (!loading[n].blocking) continue;
      blocking = true; received += loading[n].received; total += loading[n].total;
    }
    if (Module.tracewildLoading) Module.tracewildLoading(blocking, total ? received / total : 0);
  }
  function write(pack, bytes) {
    pack.files.forEach(function (f) {
      var path = '/assets/' + f[0];
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(f[1], f[1] + f[2]));
    });
  }
  // Fetches with progress and hands over the bytes; after a failure tries again (the
  // connection may come back), every few seconds, saying so on the loading screen when
  // the game waits for it.
  function download(name, done) {
    var pack = packs[name], state = loading[name];
    fetch(pack.url).then(function (response) {
      if (!response.ok) throw new Error(pack.url + ': ' + response.status);
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader(), chunks = [], size = 0;
      function next() {
        return reader.read().then(function (r) {
          if (r.done) {
            var all = new Uint8Array(size), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return all.buffer;
          }
          chunks.push(r.value); size += r.value.length;
          state.received = Math.min(size, state.total);
          progress();
          return next();
        });
      }
      return next();
    }).then(function (buffer) {
      if (buffer.byteLength !== pack.bytes) throw new Error(pack.url + ' is cut short');
      delete loading[name];
      progress();
      done(new Uint8Array(buffer));
    }).catch(function (err) {
      console.warn('tracewild: the pack ' + name + ' did not come (' + err + '); trying again');
      state.failed = (state.failed || 0) + 1;
      if (Module.tracewildLoadingFailed && state.blocking) Module.tracewildLoadingFailed();
      setTimeout(function () { download(name, done); }, Math.min(1000 * state.failed, 5000));
    });
  }
  // Packs marked afterInput (the menu's music) wait for the first touch, click or key:
  // the browser plays no sound before it.
  var touched = false, held = [];
  ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function () {
      if (touched) return;
      touched = true;
      held.splice(0).forEach(function (h) { Module.tracewildFetchPack(h[0], h[1]); });
    }, true);
  });
  // The engine's fetcher (AssetPacks::SetFetcher on the web).
  Module.tracewildFetchPack = function (name, blocking) {
    if (!packs[name]) return;
    if (packs[name].afterInput && !touched && !blocking) {
      held.push([name, blocking]);
      return;
    }
    if (loading[name]) {
      loading[name].blocking = loading[name].blocking || blocking;
      progress();
      return;
    }
    loading[name] = {received: 0, total: packs[name].bytes, blocking: blocking};
    progress();
    download(name, function (bytes) {
      write(packs[name], bytes);
      Module.tracewildPacksArrived.push(name);
      Module.ccall('tracewild_pack_arrived', null, ['string', 'number', 'string'], [name, 1, '']);
    });
  };
  // Once the whole game is in the service worker's cache: every pack not in yet, one
  // after another, so that nothing a page reads at once (a sticker's sound on the map)
  // ever waits for the network (web/shell.html calls it once the menu is up).
  Module.tracewildWarmPacks = function () {
    var names = Object.keys(packs).filter(function (n) {
      return Module.tracewildPacksArrived.indexOf(n) < 0 && !loading[n] && !packs[n].afterInput;
    });
    (function next() {
      var name = names.shift();
      if (!name) return;
      if (Module.tracewildPacksArrived.indexOf(name) >= 0 || loading[name]) return next();
      Module.tracewildFetchPack(name, false);
      var wait = setInterval(function () {
        if (Module.tracewildPacksArrived.indexOf(name) < 0) return;
        clearInterval(wait);
        next();
      }, 50);
    })();
  };
  // The index and the first packs download from the start, beside the wasm (preRun
  // runs only once the wasm is compiled); their files are written before main().
  var first = fetch('packs.json').then(function (r) {
    if (!r.ok) throw new Error('packs.json: ' + r.status);
    return r.text();
  }).then(function (text) {
    var index = JSON.parse(text);
    index.packs.forEach(function (p) { packs[p.name] = p; });
    var present = index.packs.filter(function (p) { return p.present; });
    return Promise.all(present.map(function (p) {
      loading[p.name] = {received: 0, total: p.bytes, blocking: true};
      return new Promise(function (resolve) { download(p.name, resolve); });
    })).then(function (bytes) { return {index: index, text: text, present: present, bytes: bytes}; });
  });
  Module.preRun.push(function () {
    addRunDependency('tracewild-packs');
    first.then(function (got) {
      Module.tracewildVersion = got.index.version;
      FS.mkdirTree('/assets');
      FS.writeFile('/assets/packs.json', got.text);
      got.present.forEach(function (p, i) {
        write(p, got.bytes[i]);
        Module.tracewildPacksArrived.push(p.name);
      });
      removeRunDependency('tracewild-packs');
    }).catch(function (err) {
      // No index: a build with its assets preloaded, or a broken copy of the site.
      console.warn('tracewild: no asset packs (' + err + ')');
      removeRunDependency('tracewild-packs');
    });
  });
})();

Module.preRun.push(function () {
  // AppServices keeps the preferences in $XDG_DATA_HOME/tracewild.
  ENV.XDG_DATA_HOME = '/data';
  // SDL draws with WebGL; ?renderer=software picks its software renderer instead.
  if (new URLSearchParams(location.search).get('renderer') === 'software') {
    ENV.SDL_RENDER_DRIVER = 'software';
  }
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tracewild-saved-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('tracewild: the saved progress could not be read: ' + err);
    removeRunDependency('tracewild-saved-data');
  });

  // A flushed write is a burst of writes to the database and its log inside one frame:
  // one save to IndexedDB runs after it, and another if more arrived while saving.
  var queued = false, saving = false, again = false;
  Module.tracewildSaves = 0;
  function save() {
    queued = false;
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn('tracewild: the progress could not be saved: ' + err);
      else Module.tracewildSaves++;
      if (again) { again = false; queue(); }
    });
  }
  function queue() {
    if (!queued) { queued = true; setTimeout(save, 0); }
  }
  function onData(path) { if (typeof path === 'string' && path.indexOf('/data/') === 0) queue(); }
  // The system calls reach the file system through these three (looked up at each call).
  var write = FS.write, rename = FS.rename, unlink = FS.unlink;
  FS.write = function (stream) {
    var written = write.apply(FS, arguments);
    onData(stream && stream.path);
    return written;
  };
  FS.rename = function (from, to) { rename.apply(FS, arguments); onData(from); onData(to); };
  FS.unlink = function (path) { unlink.apply(FS, arguments); onData(path); };
});

// Browsers keep a page's sound off until the person touches it.
(function () {
  function startSound() {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, startSound, true);
  });
})();

// Where the first active object of a name is, in CSS pixels from the top left (src/app/WebPage.h).
Module.tracewildFind = function (name) {
  var text = Module.ccall('tracewild_find', 'string', ['string'], [name]);
  if (!text) return null;
  var v = text.split(',').map(Number);
  var canvas = Module.canvas;
  var sx = canvas.clientWidth / canvas.width, sy = canvas.clientHeight / canvas.height;
  return [v[0] * sx, (canvas.height - v[1] - v[3]) * sy, v[2] * sx, v[3] * sy];
};
