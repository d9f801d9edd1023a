// Runs before main(): brings the saved progress back from IndexedDB, keeps it there
// after each write, and starts the sound on the first touch, click or key press.

// ?autoplay in the page's address lets the tracing bot play the game page (--autoplay).
if (new URLSearchParams(location.search).has('autoplay')) {
  Module.arguments = (Module.arguments || []).concat(['--autoplay']);
}
Module.preRun = Module.preRun || [];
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
