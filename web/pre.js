// Runs before the game: the page's options become its command line, the data directory is the
// page's IndexedDB, and saves are copied there as they happen.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var DATA_DIR = '/home/web_user/.local/share/sushi-lane';

  // ?autoplay&seed=5 is --autoplay --seed 5, as on the command line.
  function argumentsFromQuery(search) {
    var args = [];
    new URLSearchParams(search).forEach(function (value, key) {
      // A page option: the same frames as a headless desktop run (downloads between frames).
      if (key === 'lockstep') { Module.lockstep = true; return; }
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    if (args.indexOf('--resources') < 0) args.push('--resources', '/resources');
    // Content comes from the page's own origin.
    if (args.indexOf('--content-url') < 0) args.push('--content-url', location.origin + '/content');
    return args;
  }
  if (typeof location !== 'undefined' && !Module.arguments) Module.arguments = argumentsFromQuery(location.search);

  var again = false;
  Module.syncing = false;
  Module.syncStorage = function () {
    if (Module.syncing) { again = true; return; }
    Module.syncing = true;
    FS.syncfs(false, function (err) {
      Module.syncing = false;
      if (err) console.error('storage: the save did not reach IndexedDB: ' + err);
      Module.storageSyncs = (Module.storageSyncs || 0) + 1;
      if (again) { again = false; Module.syncStorage(); }
    });
  };

  // A tab being hidden or closed gets one more copy, in case it goes before a pending one ran.
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden' && Module.calledRun) Module.syncStorage();
    });
    addEventListener('pagehide', function () { if (Module.calledRun) Module.syncStorage(); });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The page's canvas is the game's display: it opens its window there unless told --headless.
    ENV.DISPLAY = ':canvas';
    FS.mkdirTree(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency('storage');
    FS.syncfs(true, function (err) {
      if (err) console.error('storage: IndexedDB could not be read: ' + err);
      removeRunDependency('storage');
    });
  });
})();
