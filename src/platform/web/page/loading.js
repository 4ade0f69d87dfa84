// Chooses the program's build before any of it loads, and says so on the page when the program
// cannot start: a script or module that fails to arrive or to compile, a broken .wasm (the
// runtime's abort) or a script that never arrives. A classic script ahead of the others, so
// that it runs when they do not.
'use strict';
(() => {
  // Where the browser can suspend WebAssembly for a promise (JSPI) a box waits that way, in the
  // smaller and faster build; elsewhere through Asyncify. `?asyncify` asks for the latter.
  const jspi = typeof WebAssembly === 'object' && 'Suspending' in WebAssembly &&
               !new URLSearchParams(location.search).has('asyncify');
  const build = jspi ? 'quorvel' : 'quorvel-asyncify';
  window.quorvelBuild = build;
  // Both files on their way at once, at the addresses the build gave this script (its version);
  // the page's modules run the loader (main.js).
  const version = new URL(document.currentScript.src).search;
  for (const [file, as, type] of [[build + '.wasm', 'fetch', 'application/wasm'], [build + '.js', 'script']]) {
    const link = document.createElement('link');
    link.rel = 'preload';
    link.href = file + version;
    link.as = as;
    if (type) {
      link.type = type;
      link.crossOrigin = 'anonymous';
    }
    document.head.append(link);
  }

  // Long enough for the scripts on a slow line; the .wasm after them has a failure of its own
  // when it arrives broken, and the program as a whole, some 250 KB, a longer wait of its own
  // (a download that hangs ends nowhere else).
  const SCRIPTS_DUE_MS = 10000;
  const PROGRAM_DUE_MS = 30000;
  const me = document.currentScript;
  let started = false;
  let failed = false;

  function fail() {
    if (started || failed)
      return;
    failed = true;
    const show = () => {
      for (const id of ['desktop', 'taskbar'])
        document.getElementById(id)?.setAttribute('hidden', '');
      document.getElementById('load-failed').hidden = false;
    };
    if (document.readyState === 'loading')
      document.addEventListener('DOMContentLoaded', show);
    else
      show();
  }
  window.quorvelLoadFailed = fail;

  // Until the program takes over the first screen that index.html shows (main.js), what the
  // user does to it waits here: a click as where it went in its window or task bar entry, a key
  // as it was. The first screen takes no focus, so keys wait for where the program puts it.
  const early = [];
  window.quorvelEarly = early;
  const firstScreen = (e) => !window.quorvelTakenOver && e.target instanceof Element &&
                             e.target.closest('[data-first-screen]');
  const wait = (e) => {
    e.preventDefault();
    e.stopImmediatePropagation();
  };
  for (const type of ['mousedown', 'pointerdown'])
    window.addEventListener(type, (e) => { if (firstScreen(e)) wait(e); }, true);
  window.addEventListener('click', (e) => {
    const top = firstScreen(e);
    if (!top)
      return;
    wait(e);
    const path = [];
    for (let el = e.target; el !== top; el = el.parentElement)
      path.unshift([...el.parentElement.children].indexOf(el));
    early.push({click: top.dataset.form ? `[data-form="${top.dataset.form}"]` : `[data-task="${top.dataset.task}"]`, path});
  }, true);
  for (const type of ['keydown', 'keyup']) {
    window.addEventListener(type, (e) => {
      if (window.quorvelTakenOver || !document.querySelector('[data-first-screen]'))
        return;
      wait(e);
      const {key, code, shiftKey, ctrlKey, altKey, metaKey, repeat} = e;
      early.push({type, init: {key, code, shiftKey, ctrlKey, altKey, metaKey, repeat, bubbles: true,
                               cancelable: true}});
    }, true);
  }

  const loaded = new Set();
  // Resource errors do not bubble: only the capture on the window sees a script's.
  window.addEventListener('error', (e) => {
    if (e instanceof ErrorEvent || e.target instanceof HTMLScriptElement)
      fail();
  }, true);
  window.addEventListener('unhandledrejection', fail);
  window.addEventListener('load', (e) => {
    if (e.target instanceof HTMLScriptElement)
      loaded.add(e.target);
  }, true);
  document.addEventListener('DOMContentLoaded', () => {
    document.getElementById('load-retry').addEventListener('click', () => location.reload());
    const program = window.quorvel;
    if (!program)
      return fail();
    program.ready.then(() => { started = true; });
  });
  setTimeout(() => {
    const scripts = [...document.scripts].filter((s) => s !== me && s.src);
    if (!scripts.every((s) => loaded.has(s)))
      fail();
  }, SCRIPTS_DUE_MS);
  setTimeout(fail, PROGRAM_DUE_MS);
})();
