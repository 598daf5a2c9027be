// The page around the game: draws the cells the game paints on the canvas,
// hands it the keys (typed anywhere on the page, or from the touch pad), and
// offers what the native game's command line does (a seed, a recording to
// take away, a replay at a chosen speed, the calm setting, the line mode:
// the game told in lines, put in a log that the player's screen reader
// announces as they come).
'use strict';
(() => {
  const COLUMNS = 80, ROWS = 25;
  // CSS pixels kept free round the picture for the ring that shows the focus.
  const RING = 4;
  // Where the whole-number scale would leave more than this share of the
  // space unused, the picture fills the space instead.
  const MOST_UNUSED = 0.25;
  const $ = id => document.getElementById(id);
  const canvas = $('screen'), stage = $('stage'), statusLine = $('status'), notice = $('notice');
  const again = $('again'), download = $('download'), pause = $('pause'), pad = $('pad'), now = $('now');
  const log = $('lines-log');
  // The lines the log keeps for the reader's own commands (older ones go).
  const KEPT_LINES = 300;
  // Set for tests and measurements: where the page is, and when (in ms since
  // the navigation began) it first drew.
  const page = window.dravenixPage = { state: 'loading', firstScreen: null, games: 0, paints: 0, screenKeys: 0,
                                       linesSaid: 0 };

  // One sentence over the picture's place: what went wrong and what to do.
  function tell(...parts) {
    notice.replaceChildren(...parts.map(part => {
      if (typeof part === 'string') return document.createTextNode(part);
      const code = document.createElement('code');
      code.textContent = part.code;
      return code;
    }));
    notice.hidden = false;
  }
  function fail(...parts) {
    page.state = 'failed';
    tell(...parts);
  }

  // What cannot work here is said before anything is fetched.
  if (location.protocol === 'file:') {
    fail('This page was opened from a file, and the game can only load from a web server. In the folder that holds it, run ',
         { code: 'python3 -m http.server --bind 127.0.0.1 8000' }, ' and open ', { code: 'http://127.0.0.1:8000/' }, '.');
    return;
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function') {
    fail('This browser cannot run WebAssembly, which the game is made of: open the page in a current Firefox, Chrome, ' +
         'Edge or Safari, or allow WebAssembly if it was turned off.');
    return;
  }
  if (typeof createDravenix !== 'function') {
    fail('The game\'s code (dravenix.js) did not load: check the connection, then reload the page.');
    return;
  }

  // The PC's sixteen text colours, as the window draws them.
  const PALETTE = [
    [0x00, 0x00, 0x00], [0x00, 0x00, 0xAA], [0x00, 0xAA, 0x00], [0x00, 0xAA, 0xAA],
    [0xAA, 0x00, 0x00], [0xAA, 0x00, 0xAA], [0xAA, 0x55, 0x00], [0xAA, 0xAA, 0xAA],
    [0x55, 0x55, 0x55], [0x55, 0x55, 0xFF], [0x55, 0xFF, 0x55], [0x55, 0xFF, 0xFF],
    [0xFF, 0x55, 0x55], [0xFF, 0x55, 0xFF], [0xFF, 0xFF, 0x55], [0xFF, 0xFF, 0xFF],
  ];
  const colours = new Uint32Array(PALETTE.map(([r, g, b]) => (0xFF000000 | (b << 16) | (g << 8) | r) >>> 0));
  const query = new URLSearchParams(location.search);
  if (query.get('speed') !== null) $('speed').value = query.get('speed');
  page.keysWaiting = () => (game && game.ready ? game._dravenix_keys_waiting() : 0);
  page.cells = () => Array.from({ length: COLUMNS * ROWS }, (_, i) => game._dravenix_cell(i));

  let font = null;          // { width, height, rows: Uint32Array }
  let picture = null;       // the screen at one pixel a dot, off the page
  let pictureContext = null, pixels = null, pictureData = null;
  let pictureBehind = false; // pixels holds cells the picture has not had yet
  let scale = 1;             // device pixels a dot, when whole
  let filling = false;       // drawn at the scale that fills the space instead
  let columnOf = null, rowOf = null;        // filling: the dot each device pixel shows
  let firstColumn = null, firstRow = null;  // filling: the first device pixel of each dot
  let canvasData = null;
  let cellData = null, cellPixels = null;  // one cell at the canvas's whole scale
  let game = null;          // the module instance of the game going on
  let replaying = false;
  let lastRecording = null; // the object URL of the last game's recording

  // The game's code, compiled while it streams in beside the font, and kept
  // for every game the page starts.
  const compiled = WebAssembly.compileStreaming(fetch('dravenix.wasm'))
    .catch(() => fetch('dravenix.wasm').then(response => {
      // A server that calls it something other than application/wasm.
      if (!response.ok) throw new Error('dravenix.wasm: ' + response.status);
      return response.arrayBuffer();
    }).then(bytes => WebAssembly.compile(bytes)));

  function loadFont(bytes) {
    const view = new DataView(bytes);
    const magic = String.fromCharCode(...new Uint8Array(bytes, 0, 4));
    if (magic !== 'DRVF') throw new Error('font.bin is not the game\'s glyph file');
    const width = view.getUint8(4), height = view.getUint8(5);
    const rows = new Uint32Array(256 * height);
    for (let i = 0; i < rows.length; i++) rows[i] = view.getUint32(6 + 4 * i, true);
    font = { width, height, rows };
    picture = document.createElement('canvas');
    picture.width = COLUMNS * width;
    picture.height = ROWS * height;
    pictureContext = picture.getContext('2d', { alpha: false });
    pictureData = pictureContext.createImageData(picture.width, picture.height);
    pixels = new Uint32Array(pictureData.data.buffer);
    pixels.fill(colours[0]);
  }

  // The largest whole number of device pixels a dot where that uses the
  // space well; otherwise as large as the space allows, in the cells'
  // proportions. The canvas sits on whole device pixels either way.
  function layout() {
    if (!font) return;
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    const roomWidth = Math.max(1, (box.width - 2 * RING) * ratio), roomHeight = Math.max(1, (box.height - 2 * RING) * ratio);
    const fit = Math.min(roomWidth / picture.width, roomHeight / picture.height);
    const whole = Math.floor(fit);
    // Whole numbers also only where the picture comes out at least at its own
    // size in CSS pixels: below that (a phone) it is drawn as large as it goes.
    filling = whole < 1 || whole < (1 - MOST_UNUSED) * fit || whole * picture.width < picture.width * ratio;
    let width, height;
    if (filling) {
      width = Math.max(1, Math.floor(picture.width * fit));
      height = Math.max(1, Math.round(width * picture.height / picture.width));
      if (height > roomHeight) {
        height = Math.max(1, Math.floor(roomHeight));
        width = Math.max(1, Math.round(height * picture.width / picture.height));
      }
    } else {
      scale = whole;
      width = picture.width * scale;
      height = picture.height * scale;
    }
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    // The stage's own corner may fall between device pixels.
    const left = Math.round((box.left + (box.width - width / ratio) / 2) * ratio) / ratio - box.left;
    const top = Math.round((box.top + (box.height - height / ratio) / 2) * ratio) / ratio - box.top;
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    page.layout = { filling, width: width / ratio, height: height / ratio, ratio };
    const context = canvas.getContext('2d', { alpha: false });
    context.imageSmoothingEnabled = false;
    if (filling) {
      [columnOf, firstColumn] = dotsOf(picture.width, width);
      [rowOf, firstRow] = dotsOf(picture.height, height);
      canvasData = context.createImageData(width, height);
      paintFilled(context, 0, 0, picture.width, picture.height);
      pictureBehind = true;
      return;
    }
    cellData = new ImageData(font.width * scale, font.height * scale);
    cellPixels = new Uint32Array(cellData.data.buffer);
    if (pictureBehind) pictureContext.putImageData(pictureData, 0, 0);
    pictureBehind = false;
    context.drawImage(picture, 0, 0, canvas.width, canvas.height);
  }

  // For `dots` dots drawn over `length` device pixels: the dot each pixel
  // shows (its centre's), and the first pixel of each dot (one past the end
  // for the last).
  function dotsOf(dots, length) {
    const dotAt = new Uint16Array(length), first = new Uint32Array(dots + 1).fill(length);
    for (let at = length - 1; at >= 0; at--) {
      const dot = Math.min(dots - 1, Math.floor((at + 0.5) * dots / length));
      dotAt[at] = dot;
      first[dot] = at;
    }
    for (let dot = dots - 1; dot >= 0; dot--) first[dot] = Math.min(first[dot], first[dot + 1]);
    return [dotAt, first];
  }

  // Filling: the device pixels of the dots x0..x1, y0..y1 (ends excluded),
  // each the colour of the one dot it shows, so that every pixel stays one of
  // the sixteen.
  function paintFilled(context, x0, y0, x1, y1) {
    const left = firstColumn[x0], right = firstColumn[x1], top = firstRow[y0], bottom = firstRow[y1];
    if (right <= left || bottom <= top) return;
    const whole = left === 0 && top === 0 && right === canvas.width && bottom === canvas.height;
    const data = whole ? canvasData : new ImageData(right - left, bottom - top);
    const out = new Uint32Array(data.data.buffer);
    const lineWidth = picture.width;
    let at = 0;
    for (let y = top; y < bottom; y++) {
      const from = rowOf[y] * lineWidth;
      for (let x = left; x < right; x++) out[at++] = pixels[from + columnOf[x]];
    }
    context.putImageData(data, left, top);
  }

  function watchRatio() {
    matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`).addEventListener('change', () => {
      layout();
      watchRatio();
    }, { once: true });
  }

  // Called by the game with the changed cells, four bytes each.
  function paintCells(cells) {
    const { width, height, rows } = font;
    const lineWidth = picture.width;
    const count = cells.length / 4;
    for (let i = 0; i < cells.length; i += 4) {
      const index = cells[i] | (cells[i + 1] << 8);
      const glyph = cells[i + 2];
      const fore = colours[cells[i + 3] & 15], back = colours[cells[i + 3] >> 4];
      const x0 = (index % COLUMNS) * width, y0 = Math.floor(index / COLUMNS) * height;
      for (let y = 0; y < height; y++) {
        const bits = rows[glyph * height + y];
        let at = (y0 + y) * lineWidth + x0;
        for (let x = 0; x < width; x++) pixels[at++] = (bits >>> x) & 1 ? fore : back;
      }
    }
    const context = canvas.getContext('2d', { alpha: false });
    context.imageSmoothingEnabled = false;
    if (filling) {
      if (count > 200) {
        paintFilled(context, 0, 0, picture.width, picture.height);
      } else {
        for (let i = 0; i < cells.length; i += 4) {
          const index = cells[i] | (cells[i + 1] << 8);
          const x0 = (index % COLUMNS) * width, y0 = Math.floor(index / COLUMNS) * height;
          paintFilled(context, x0, y0, x0 + width, y0 + height);
        }
      }
      pictureBehind = true;
    } else if (count > 200) {
      pictureContext.putImageData(pictureData, 0, 0);
      pictureBehind = false;
      context.drawImage(picture, 0, 0, canvas.width, canvas.height);
    } else {
      // A few cells (a blink, a selection): each put on the canvas at its
      // scale on its own. (putImageData with a dirty rectangle costs as much
      // as the whole picture, which made a blinking title keep half a core
      // busy.) The picture catches up when it is next drawn whole.
      const cellWidth = width * scale;
      for (let i = 0; i < cells.length; i += 4) {
        const index = cells[i] | (cells[i + 1] << 8);
        const x0 = (index % COLUMNS) * width, y0 = Math.floor(index / COLUMNS) * height;
        for (let y = 0; y < height; y++) {
          const from = (y0 + y) * lineWidth + x0;
          for (let x = 0; x < width; x++) {
            const colour = pixels[from + x];
            for (let dy = 0; dy < scale; dy++) {
              let at = (y * scale + dy) * cellWidth + x * scale;
              for (let dx = 0; dx < scale; dx++) cellPixels[at++] = colour;
            }
          }
        }
        context.putImageData(cellData, x0 * scale, y0 * scale);
      }
      pictureBehind = true;
    }
    page.paints++;
    if (game && game.ready) offerKeys(game._dravenix_screen_keys());
    if (page.onPaint) page.onPaint();
    if (kept) kept.painted(game);
    if (page.firstScreen === null) {
      page.firstScreen = performance.now();
      keepForOffline();
    }
  }

  // The pad and the help follow the keys the screen takes (the game's own
  // reading of its prompts: ScreenKeys' flags).
  const ANY_KEY = 1;
  const HELP = [
    [ANY_KEY, 'Any key goes on: type one, or tap the picture.'],
    [2, 'Car selection: 1 to 8 choose a car, A turns auto advance on or off, T shows the tips, 0 begins the race.'],
    [4, 'Your command: 7 8 9 lane up, 4 5 6 the same lane, 1 2 3 lane down (each slower, the same, faster); ' +
        'G fires the guns, M a missile.'],
    [8, 'Space goes on.'],
    [16, 'Backspace goes on.'],
    [32, 'Y spends 20,000 points to race the track again, N declines.'],
  ];
  function offerKeys(keys) {
    if (keys !== page.screenKeys || !pad.dataset.offered) {
      page.screenKeys = keys;
      pad.dataset.offered = String(keys);
      for (const button of pad.querySelectorAll('button'))
        button.classList.toggle('idle', (Number(button.dataset.groups) & keys) === 0);
    }
    const lines = HELP.filter(([group]) => keys & group).map(([, line]) => line);
    if (replaying && page.state !== 'ended') lines.push('A replay: Pause holds it, Escape ends it.');
    const text = lines.join(' ') ||
      (page.state === 'ended' ? 'The game is over: play again, or replay a recording.' : 'The cars move on by themselves.');
    if (now.textContent !== text) now.textContent = text;
  }

  function sendKey(key, code) {
    if (!game || !game.ready) return false;
    const text = game._dravenix_key_text();
    game.stringToUTF8(key, text, 64);
    game.stringToUTF8(code, text + 64, 64);
    const taken = game._dravenix_key(text, text + 64) === 1;
    if (taken && game.wakeGame) game.wakeGame();
    return taken;
  }

  // Keys typed anywhere reach the game, except those a control of the page
  // needs: everything typed in a text field, Enter and Space on a button or
  // a box (they work it), the arrows in a list.
  const TEXT_FREE_INPUTS = new Set(['checkbox', 'radio', 'file', 'button', 'submit', 'reset', 'range', 'color']);
  function keyForTheFocus(event) {
    const focus = document.activeElement;
    if (!focus || focus === canvas || focus === log || focus === document.body) return false;
    if (focus.isContentEditable || focus.tagName === 'TEXTAREA') return true;
    if (focus.tagName === 'INPUT' && !TEXT_FREE_INPUTS.has(focus.type)) return true;
    if (event.key === 'Enter' || event.key === ' ') return true;
    return focus.tagName === 'SELECT' && /^(Arrow|Page|Home|End)/.test(event.key);
  }
  document.addEventListener('keydown', event => {
    // What the browser and the player's system do with modifiers, Tab and
    // the function keys stays theirs.
    if (event.ctrlKey || event.altKey || event.metaKey || event.key === 'Tab' || /^F\d+$/.test(event.key)) return;
    if (keyForTheFocus(event)) return;
    if (sendKey(event.key, event.code)) event.preventDefault();
  });
  // The ring round the picture whenever the keys go there.
  function showWhereKeysGo() {
    const focus = document.activeElement;
    canvas.classList.toggle('keys-here', !focus || focus === document.body || focus === canvas || focus === log);
  }
  document.addEventListener('focusin', showWhereKeysGo);
  document.addEventListener('focusout', () => setTimeout(showWhereKeysGo));
  showWhereKeysGo();

  // A tap on the picture counts where any key does.
  canvas.addEventListener('pointerdown', event => {
    event.preventDefault();
    keysTarget().focus({ preventScroll: true });
    if (!replaying && (page.screenKeys & ANY_KEY)) sendKey(' ', 'Space');
  });

  // The touch pad: on a touch screen, or asked for with ?pad=1. A press
  // keeps the focus where it was; a button worked from the keyboard (Enter
  // or Space on it) gives its key too.
  if (matchMedia('(pointer: coarse)').matches || query.get('pad') === '1') pad.hidden = false;
  pad.addEventListener('pointerdown', event => {
    const button = event.target.closest('button');
    if (!button) return;
    event.preventDefault();
    sendKey(button.dataset.key, button.dataset.code);
  });
  pad.addEventListener('click', event => {
    const button = event.target.closest('button');
    if (button && event.detail === 0) sendKey(button.dataset.key, button.dataset.code);
  });

  // The calm setting, kept in the browser's storage (a refused storage only
  // forgets it).
  const calm = $('calm');
  try { calm.checked = localStorage.getItem('dravenix-calm') === '1'; } catch (error) { /* not kept */ }
  calm.addEventListener('change', () => {
    try { localStorage.setItem('dravenix-calm', calm.checked ? '1' : '0'); } catch (error) { /* not kept */ }
    if (game && game.ready) game._dravenix_calm(calm.checked ? 1 : 0);
  });

  // The line mode: on when the page is opened with ?lines (?lines=0 turns it
  // off), else as the player last left the toggle, kept as the calm one is.
  // While it is on the lines are the game's screen for assistive technology,
  // and the log takes the keys; the canvas is kept out of its way.
  const linesBox = $('lines');
  try { linesBox.checked = localStorage.getItem('dravenix-lines') === '1'; } catch (error) { /* not kept */ }
  if (query.has('lines')) linesBox.checked = query.get('lines') !== '0';
  // Where the keys go: the log while the lines are on, else the picture. (It
  // is focused without scrolling the side, so that a phone on its side keeps
  // its pad in view.)
  function keysTarget() { return linesBox.checked ? log : canvas; }
  function showLineMode() {
    const on = linesBox.checked;
    log.hidden = !on;
    if (on) {
      canvas.setAttribute('aria-hidden', 'true');
    } else {
      canvas.removeAttribute('aria-hidden');
    }
    canvas.tabIndex = on ? -1 : 0;
    // The lines say the keys a screen takes; the help would say them twice.
    now.setAttribute('aria-live', on ? 'off' : 'polite');
    for (const button of pad.querySelectorAll('.lines-only')) button.hidden = !on;
  }
  showLineMode();
  linesBox.addEventListener('change', () => {
    try { localStorage.setItem('dravenix-lines', linesBox.checked ? '1' : '0'); } catch (error) { /* not kept */ }
    const hadKeys = document.activeElement === canvas || document.activeElement === log;
    showLineMode();
    if (hadKeys) keysTarget().focus({ preventScroll: true });
    // The game follows before its next key or screen; a waiting game is woken for it.
    if (game && game.ready) {
      game._dravenix_lines(linesBox.checked ? 1 : 0);
      if (game.wakeGame) game.wakeGame();
    }
  });
  function sayLine(text) {
    const line = document.createElement('p');
    line.textContent = text;
    log.append(line);
    while (log.childElementCount > KEPT_LINES) log.firstElementChild.remove();
    log.scrollTop = log.scrollHeight;
    page.linesSaid++;
  }

  function say(text) { statusLine.textContent = text; }

  // `replay` is { name, bytes }: the recording, written under the player's
  // own file name so that the game's messages name it.
  function start(args, replay) {
    again.hidden = true;
    pause.hidden = !replay;
    pause.textContent = 'Pause';
    notice.hidden = true;
    replaying = !!replay;
    say('');
    page.state = 'starting';
    const errors = [];
    const instance = {
      arguments: [...args, ...(calm.checked ? ['--calm'] : []), ...(linesBox.checked ? ['--lines'] : [])],
      ready: false,
      paintCells,
      sayLine,
      print: text => console.log(text),
      printErr: text => { errors.push(text); say(text); },
      preRun: [() => { if (replay) instance.FS.writeFile(replay.name, replay.bytes); }],
      instantiateWasm: (imports, receive) => {
        compiled.then(module => WebAssembly.instantiate(module, imports).then(made => receive(made, module)))
          .catch(failed);
        return {};
      },
      onRuntimeInitialized: () => { instance.ready = true; page.state = 'playing'; },
      gameEnded: status => ended(instance, status, replay, errors),
    };
    game = instance;
    if (kept) kept.started(instance, args, replay);
    page.arguments = instance.arguments;
    page.games++;
    createDravenix(instance);
    const focus = document.activeElement;
    if (!pad.contains(focus) && focus !== linesBox) keysTarget().focus({ preventScroll: true });
  }

  function ended(instance, status, replay, errors) {
    page.state = 'ended';
    page.status = status;
    pause.hidden = true;
    const problem = errors.map(line => line.replace(/^dravenix: /, '')).join(' ');
    if (replay && status !== 0) {
      say('');
      tell(`${replay.name} cannot be replayed: ${problem || 'the game refused it'}. ` +
           'Choose another recording, or play a new game.');
    } else if (status !== 0) {
      say('');
      tell(`The game stopped: ${problem || 'status ' + status}. Reload the page to play again.`);
    } else if (!replay) {
      try {
        const bytes = instance.FS.readFile('/dravenix.rec');
        if (lastRecording) URL.revokeObjectURL(lastRecording);
        lastRecording = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
        download.href = lastRecording;
        download.download = 'dravenix-' + new Date().toISOString().replace(/[:.]/g, '-') + '.rec';
        download.hidden = false;
        page.recording = new TextDecoder().decode(bytes);
      } catch (error) {
        say('The recording could not be read: ' + error);
      }
    }
    offerKeys(0);
    again.hidden = false;
    again.focus();
    if (kept) kept.ended(instance, status, replay);
  }

  function playArgs() {
    const args = ['--record', '/dravenix.rec'];
    const seed = query.get('seed');
    if (seed !== null) args.push('--seed', seed);
    else if (kept && kept.dailySeed !== null) args.push('--seed', String(kept.dailySeed));
    return args;
  }
  function replayArgs(name) { return ['--replay', name, '--speed', $('speed').value]; }
  // A file name the module's file system takes as it is (no folders).
  function ownName(name) { return (name.split('/').pop() || 'recording.rec').replace(/^\.+$/, 'recording.rec'); }
  function replayFile(file) {
    const name = ownName(file.name);
    file.arrayBuffer().then(bytes => start(replayArgs(name), { name, bytes: new Uint8Array(bytes) }));
  }

  again.addEventListener('click', () => start(playArgs()));
  pause.addEventListener('click', () => {
    if (sendKey(' ', 'Space')) pause.textContent = pause.textContent === 'Pause' ? 'Go on' : 'Pause';
    canvas.focus();
  });
  $('picker').addEventListener('change', event => {
    if (event.target.files.length > 0) replayFile(event.target.files[0]);
  });
  document.addEventListener('dragover', event => event.preventDefault());
  document.addEventListener('drop', event => {
    event.preventDefault();
    if (event.dataTransfer.files.length > 0) replayFile(event.dataTransfer.files[0]);
  });

  new ResizeObserver(layout).observe(stage);
  window.addEventListener('resize', layout);
  watchRatio();

  // Once the first screen is up: the worker that keeps the site for offline
  // play (and for a phone's home screen).
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    page.worker = navigator.serviceWorker.register('sw.js').catch(error => { page.workerError = String(error); });
  }

  // Every game kept, the hall of fame, links and the daily seed (kept_games.js).
  const kept = window.DravenixKept ? DravenixKept.attach({
    page, compiled, start, playArgs, replayArgs, query, tell,
    offerNewGame: () => { again.hidden = false; },
  }) : null;

  fetch('font.bin')
    .then(response => {
      if (!response.ok) throw new Error('font.bin: ' + response.status);
      return response.arrayBuffer();
    })
    .then(bytes => {
      loadFont(bytes);
      layout();
      const wanted = query.get('replay');
      if (wanted === null) return kept ? kept.begin() : start(playArgs());
      return fetch(wanted).then(response => {
        if (!response.ok) throw new Error(wanted + ': ' + response.status);
        return response.arrayBuffer();
      }).then(bytes => {
        const name = ownName(wanted);
        start(replayArgs(name), { name, bytes: new Uint8Array(bytes) });
      });
    })
    .catch(failed);

  function failed(error) {
    const text = String(error.message || error);
    const missing = /^(\S+): (\d+)$/.exec(text);
    fail(missing ? `The game could not load ${missing[1]} (the server answered ${missing[2]}): check the connection ` +
                   'and the address, then reload the page.'
                 : `The game could not start (${text}): check the connection, then reload the page.`);
  }
})();
