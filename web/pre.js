// The page's side of nuko-web (linked in with --pre-js): what runs before
// main and what the app calls each frame.
//  - the content: an index of every file (content-index.json) is read first;
//    a file's bytes are fetched when the app first opens it, so the main
//    screen needs only its own files and a story its pictures and the
//    voices of the language it is told in; what was fetched is kept for
//    the page without a network;
//  - the fonts, fetched before main (the text library opens them by path);
//  - the data folder (/data: the settings file, the bedtime file) kept in
//    the browser's storage (IndexedDB), read before main, saved when a file
//    in it changes;
//  - the browser's back (its history) and Escape are the app's back key;
//  - the app's sound starts with the first tap, as browsers require;
//  - the app's trace records, kept in window.nukoTrace for the page's test.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  const trace = (window.nukoTrace = window.nukoTrace || []);
  const page = (window.nukoPage = { fetchedFiles: 0, fetchedBytes: 0, missing: [] });
  function pageEvent(event, fields) {
    trace.push(Object.assign({ t: performance.now() / 1000, event: 'page ' + event }, fields || {}));
  }
  Module.nukoTraceRecord = function (json) {
    trace.push(JSON.parse(json));
  };
  // How long the app's latest frames took (ms), and how many there were.
  const frames = [];
  page.frames = 0;
  Module.nukoFrame = function (ms) {
    frames.push(ms);
    if (frames.length > 600) frames.shift();
    page.frames += 1;
  };
  Module.nukoFrameTimes = function (count) {
    const last = frames.slice(-count).sort(function (a, b) {
      return a - b;
    });
    const at = function (q) {
      return last.length ? last[Math.min(last.length - 1, Math.floor(q * last.length))] : 0;
    };
    return { frames: last.length, medianMs: at(0.5), p95Ms: at(0.95), maxMs: at(1) };
  };

  // The content: every file of the index is there from the start with its
  // size (the app may look at a file without reading it: the clip index
  // knows a clip's length by its file's size), and its bytes are fetched
  // when it is first opened. A synchronous request: the app opens files as
  // it builds a scene, and the page's server is near. What was fetched is
  // kept in the page's cache (a service worker does not see synchronous
  // requests) and put in place from there before main the next time, so
  // that a story played once plays again without a network. A file that
  // can be neither fetched nor found there fails to open, as a missing file
  // does: it plays as silence or shows nothing.
  let cacheName = null;
  function contentUrl(name) {
    return 'content/' + name.split('/').map(encodeURIComponent).join('/');
  }
  function fetchContent(name) {
    const xhr = new XMLHttpRequest();
    xhr.open('GET', contentUrl(name), false);
    // The bytes as they are, one character each (a synchronous request
    // cannot ask for an ArrayBuffer).
    xhr.overrideMimeType('text/plain; charset=x-user-defined');
    try {
      xhr.send(null);
    } catch (e) {
      return null;
    }
    if (xhr.status !== 200) return null;
    const text = xhr.responseText;
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }
  function keep(name, bytes) {
    if (!cacheName || typeof caches === 'undefined') return;
    caches
      .open(cacheName)
      .then(function (cache) {
        return cache.put(contentUrl(name), new Response(bytes));
      })
      .catch(function () {});
  }
  const contentNodes = {};
  function placeContent(files) {
    for (const name of Object.keys(files)) {
      const path = '/content/' + name;
      const slash = path.lastIndexOf('/');
      const dir = path.substring(0, slash);
      FS.mkdirTree(dir);
      const node = FS.createFile(dir, path.substring(slash + 1), null, true, false);
      node.usedBytes = files[name];
      const ops = node.stream_ops;
      const fill = function (bytes) {
        node.contents = bytes;
        node.usedBytes = bytes.length;
        node.stream_ops = ops;
      };
      contentNodes[name] = fill;
      node.stream_ops = Object.assign({}, ops, {
        open: function (stream) {
          const bytes = fetchContent(name);
          if (!bytes) {
            page.missing.push(name);
            throw new FS.ErrnoError(29 /* EIO */);
          }
          fill(bytes);
          keep(name, bytes);
          page.fetchedFiles += 1;
          page.fetchedBytes += bytes.length;
          if (ops.open) ops.open(stream);
        },
      });
    }
  }
  // What the cache kept of the content, put in place.
  function placeKeptContent() {
    if (!cacheName || typeof caches === 'undefined') return Promise.resolve();
    const base = new URL('content/', location.href).href;
    return caches.open(cacheName).then(function (cache) {
      return cache.keys().then(function (requests) {
        return Promise.all(
          requests.map(function (request) {
            if (!request.url.startsWith(base)) return null;
            const name = request.url.substring(base.length).split('/').map(decodeURIComponent).join('/');
            const fill = contentNodes[name];
            if (!fill) return null;
            return cache
              .match(request)
              .then(function (response) {
                return response.arrayBuffer();
              })
              .then(function (bytes) {
                fill(new Uint8Array(bytes));
                page.keptFiles = (page.keptFiles || 0) + 1;
              });
          })
        );
      });
    });
  }

  // The data folder: marked changed by any write, move or removal in it.
  let dataChanged = false;
  let saving = false;
  function watchData() {
    const mark = function (path) {
      if (typeof path === 'string' && path.startsWith('/data/')) dataChanged = true;
    };
    // The file system's own calls, which every write, move and removal of
    // the app passes through.
    const write = FS.write;
    FS.write = function (stream) {
      mark(stream && stream.path);
      return write.apply(this, arguments);
    };
    const rename = FS.rename;
    FS.rename = function (from, to) {
      mark(from);
      mark(to);
      return rename.apply(this, arguments);
    };
    const unlink = FS.unlink;
    FS.unlink = function (path) {
      mark(path);
      return unlink.apply(this, arguments);
    };
  }
  Module.nukoSaveData = function () {
    if (!dataChanged || saving) return;
    dataChanged = false;
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      pageEvent('data saved', { ok: !error });
    });
  };

  let backs = 0;
  Module.nukoTakeBack = function () {
    if (backs === 0) return 0;
    backs -= 1;
    return 1;
  };
  // The page keeps one history entry of its own: the browser's back takes
  // it away (the app's back key) and the page puts it back.
  function watchHistory() {
    history.replaceState({ nuko: 'base' }, '');
    history.pushState({ nuko: 'app' }, '');
    window.addEventListener('popstate', function () {
      backs += 1;
      history.pushState({ nuko: 'app' }, '');
    });
  }

  // Browsers start sound only from a person's gesture: the first tap (on
  // Nuko, which the child gives anyway) starts SDL's audio context.
  function startSoundOnTap() {
    const start = function () {
      const sdl = Module.SDL2;
      const context = sdl && sdl.audioContext;
      if (!context) return;
      if (context.state === 'running') {
        pageEvent('audio running');
        stop();
        return;
      }
      context.resume().then(function () {
        if (context.state === 'running') pageEvent('audio running');
      });
      stop();
    };
    const events = ['pointerdown', 'mousedown', 'touchstart', 'keydown'];
    const stop = function () {
      for (const e of events) window.removeEventListener(e, start, true);
    };
    for (const e of events) window.addEventListener(e, start, true);
  }

  function fetchBytes(url) {
    return fetch(url).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.arrayBuffer();
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency('nuko-page');
    FS.mkdir('/content');
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    const fonts = [
      ['fonts/DejaVuSans.ttf', '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'],
      ['fonts/wqy-microhei.ttc', '/usr/share/fonts/truetype/wqy/wqy-microhei.ttc'],
    ];
    const loaded = [
      fetch('content-index.json')
        .then(function (r) {
          return r.json();
        })
        .then(function (index) {
          cacheName = 'nuko-' + index.version;
          placeContent(index.files);
          return placeKeptContent().catch(function () {});
        }),
      new Promise(function (resolve) {
        FS.syncfs(true, function (error) {
          if (error) pageEvent('data unreadable', { error: String(error) });
          resolve();
        });
      }),
    ].concat(
      fonts.map(function (f) {
        return fetchBytes(f[0]).then(function (bytes) {
          FS.mkdirTree(f[1].substring(0, f[1].lastIndexOf('/')));
          FS.writeFile(f[1], new Uint8Array(bytes));
        });
      })
    );
    Promise.all(loaded)
      .catch(function (error) {
        pageEvent('start failed', { error: String(error) });
      })
      .then(function () {
        watchData();
        watchHistory();
        startSoundOnTap();
        pageEvent('started');
        removeRunDependency('nuko-page');
      });
  });
  Module.canvas = document.getElementById('canvas');
})();
