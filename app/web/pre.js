// SPDX-License-Identifier: GPL-3.0-or-later
// The game's side of its web page, run before the program starts (linked in with --pre-js).
// - The run flags come from the page's address: "?autoplay&frames=600&level=1-1" runs
//   `kelvora --autoplay --frames 600 --level 1-1` (a key without a value is a bare flag).
// - The data folder (preferences, analytics, device id, crash reports) is /data, kept in the
//   browser's IndexedDB: loaded before the program starts, stored again after each change
//   (Module.kelvoraStore). Module.kelvoraUnstored() counts the changes not stored yet, and
//   Module.kelvoraStored counts completed stores ("Storage: stored" is logged each time).
// - The account, ads and analytics servers are the page's own origin unless the settings name
//   another ("page-origin" in the settings file stands for it).
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var args = [];
  var query = (typeof location !== 'undefined' && location.search) ? location.search.substring(1) : '';
  query.split('&').forEach(function (pair) {
    if (!pair) return;
    var eq = pair.indexOf('=');
    var key = decodeURIComponent((eq < 0 ? pair : pair.substring(0, eq)).replace(/\+/g, ' '));
    if (!/^[a-z][a-z0-9-]*$/.test(key)) return;  // only flag names
    args.push('--' + key);
    if (eq >= 0 && eq + 1 < pair.length) args.push(decodeURIComponent(pair.substring(eq + 1).replace(/\+/g, ' ')));
  });
  // The picture fills the page unless the address asks for a size.
  if (args.indexOf('--size') < 0 && typeof window !== 'undefined' && window.innerWidth >= 64 && window.innerHeight >= 64)
    args.push('--size', Math.round(window.innerWidth) + 'x' + Math.round(window.innerHeight));
  if (!Module['arguments']) Module['arguments'] = args;
})();

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['KELVORA_DATA_DIR'] = '/data';
  ENV['KELVORA_ASSETS_DIR'] = '/kelvora';
  if (typeof location !== 'undefined' && location.origin && location.origin !== 'null')
    ENV['KELVORA_PAGE_ORIGIN'] = location.origin;
  FS.mkdir('/data');
  var storable = typeof indexedDB !== 'undefined';
  if (!storable) {
    console.warn('Storage: this browser has no IndexedDB; progress lasts only while the page is open');
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('kelvora-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('Storage: cannot read the saved data: ' + err);
    removeRunDependency('kelvora-data');
  });

  var running = false, again = false, asked = 0, stored = 0;
  Module['kelvoraStored'] = 0;
  function store() {
    running = true;
    again = false;
    var upTo = asked;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) {
        console.error('Storage: the browser did not store the data: ' + err);
      } else {
        stored = upTo;
        Module['kelvoraStored']++;
        console.log('Storage: stored');
      }
      if (again || (err && stored < asked)) setTimeout(store, err ? 1000 : 0);
    });
  }
  Module['kelvoraStore'] = function () {
    asked++;
    if (running) again = true;
    else store();
  };
  Module['kelvoraSyncNow'] = Module['kelvoraStore'];
  Module['kelvoraUnstored'] = function () { return asked - stored; };
  // A tab hidden or closed stores what is still waiting (it normally is stored already).
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden' && asked > stored && !running) store();
    });
  }
});

// Sound starts with the first touch, click or key. Browsers let a page's sound run only from a
// gesture, and a touch counts as one only when the finger lifts: SDL asks once, at touchstart,
// which a tablet's browser refuses. Here every gesture asks again until the output runs.
(function () {
  if (typeof window === 'undefined') return;
  var gestures = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  function stop() {
    gestures.forEach(function (e) { window.removeEventListener(e, resume, true); });
  }
  function resume() {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!context) return;  // the sound output is not open yet: a later gesture asks
    if (context.state === 'running') return stop();
    context.resume().then(function () {
      if (context.state !== 'running') return;
      console.log('Sound: started by the first touch');
      stop();
    }, function () {});
  }
  gestures.forEach(function (e) { window.addEventListener(e, resume, true); });
})();
