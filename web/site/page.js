// The page around the game: draws the cells the game paints on the canvas,
// hands it the keys, and offers what the native game's command line does
// (a seed, a recording to take away, a replay at a chosen speed).
'use strict';
(() => {
  const startedAt = performance.now();
  const COLUMNS = 80, ROWS = 25;
  // The PC's sixteen text colours, as the window draws them.
  const PALETTE = [
    [0x00, 0x00, 0x00], [0x00, 0x00, 0xAA], [0x00, 0xAA, 0x00], [0x00, 0xAA, 0xAA],
    [0xAA, 0x00, 0x00], [0xAA, 0x00, 0xAA], [0xAA, 0x55, 0x00], [0xAA, 0xAA, 0xAA],
    [0x55, 0x55, 0x55], [0x55, 0x55, 0xFF], [0x55, 0xFF, 0x55], [0x55, 0xFF, 0xFF],
    [0xFF, 0x55, 0x55], [0xFF, 0x55, 0xFF], [0xFF, 0xFF, 0x55], [0xFF, 0xFF, 0xFF],
  ];
  const $ = id => document.getElementById(id);
  const canvas = $('screen'), stage = $('stage'), statusLine = $('status');
  const again = $('again'), download = $('download'), pause = $('pause');
  const query = new URLSearchParams(location.search);
  if (query.get('speed') !== null) $('speed').value = query.get('speed');
  // Set for tests and measurements: where the page is, and when it first drew.
  const page = window.dravenixPage = { state: 'loading', firstScreen: null, games: 0, paints: 0 };
  page.keysWaiting = () => (game && game.ready ? game._dravenix_keys_waiting() : 0);
  page.cells = () => Array.from({ length: COLUMNS * ROWS }, (_, i) => game._dravenix_cell(i));

  let font = null;          // { width, height, rows: Uint32Array }
  let picture = null;       // the screen at one pixel a dot, off the page
  let pictureContext = null, pixels = null, pictureData = null;
  let pictureBehind = false; // pixels holds cells the picture has not had yet
  let scale = 1;
  let cellData = null, cellPixels = null;  // one cell at the canvas's scale
  let game = null;          // the module instance of the game going on
  let lastRecording = null; // the object URL of the last game's recording

  // The game's code, fetched and compiled at once beside the font (not after
  // it), and kept for every game the page starts.
  const compiled = WebAssembly.compileStreaming(fetch('dravenix.wasm'))
    .catch(() => fetch('dravenix.wasm').then(response => {
      // A server that calls it something other than application/wasm.
      if (!response.ok) throw new Error('dravenix.wasm: ' + response.status);
      return response.arrayBuffer();
    }).then(bytes => WebAssembly.compile(bytes)));

  const colours = new Uint32Array(PALETTE.map(([r, g, b]) => (0xFF000000 | (b << 16) | (g << 8) | r) >>> 0));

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

  // The largest whole number of device pixels a dot that fits the stage.
  function layout() {
    if (!font) return;
    const ratio = window.devicePixelRatio || 1;
    const box = stage.getBoundingClientRect();
    scale = Math.max(1, Math.floor(Math.min(box.width * ratio / picture.width, box.height * ratio / picture.height)));
    canvas.width = picture.width * scale;
    canvas.height = picture.height * scale;
    canvas.style.width = canvas.width / ratio + 'px';
    canvas.style.height = canvas.height / ratio + 'px';
    cellData = new ImageData(font.width * scale, font.height * scale);
    cellPixels = new Uint32Array(cellData.data.buffer);
    if (pictureBehind) pictureContext.putImageData(pictureData, 0, 0);
    pictureBehind = false;
    const context = canvas.getContext('2d', { alpha: false });
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, 0, 0, canvas.width, canvas.height);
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
    if (count > 200) {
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
    if (page.onPaint) page.onPaint();
    if (page.firstScreen === null) page.firstScreen = performance.now() - startedAt;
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

  canvas.addEventListener('keydown', event => {
    // What the browser and the player's system do with modifiers, Tab and
    // the function keys stays theirs.
    if (event.ctrlKey || event.altKey || event.metaKey || event.key === 'Tab' || /^F\d+$/.test(event.key)) return;
    if (sendKey(event.key, event.code)) event.preventDefault();
  });
  canvas.addEventListener('pointerdown', () => canvas.focus());

  // The touch pad: on a touch screen, or asked for with ?pad=1.
  const pad = $('pad');
  if (matchMedia('(pointer: coarse)').matches || query.get('pad') === '1') pad.hidden = false;
  pad.addEventListener('pointerdown', event => {
    const button = event.target.closest('button');
    if (!button) return;
    event.preventDefault();
    sendKey(button.dataset.key, button.dataset.code);
  });

  function say(text) { statusLine.textContent = text; }

  function start(args, replay) {
    again.hidden = true;
    pause.hidden = !replay;
    pause.textContent = 'Pause';
    say('');
    page.state = 'starting';
    const instance = {
      arguments: args,
      ready: false,
      paintCells,
      print: text => console.log(text),
      printErr: text => say(text),
      preRun: [() => { if (replay) instance.FS.writeFile('/replay.rec', replay); }],
      instantiateWasm: (imports, receive) => {
        compiled.then(module => WebAssembly.instantiate(module, imports).then(made => receive(made, module)))
          .catch(failed);
        return {};
      },
      onRuntimeInitialized: () => { instance.ready = true; page.state = 'playing'; },
      gameEnded: status => ended(instance, status, !replay),
    };
    game = instance;
    page.games++;
    createDravenix(instance);
    canvas.focus();
  }

  function ended(instance, status, recorded) {
    page.state = 'ended';
    page.status = status;
    pause.hidden = true;
    if (recorded) {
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
    again.hidden = false;
    again.focus();
  }

  function playArgs() {
    const args = ['--record', '/dravenix.rec'];
    const seed = query.get('seed');
    if (seed !== null) args.push('--seed', seed);
    return args;
  }
  function replayArgs() { return ['--replay', '/replay.rec', '--speed', $('speed').value]; }
  function replayFile(file) {
    file.arrayBuffer().then(bytes => start(replayArgs(), new Uint8Array(bytes)));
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

  fetch('font.bin')
    .then(response => {
      if (!response.ok) throw new Error('font.bin: ' + response.status);
      return response.arrayBuffer();
    })
    .then(bytes => {
      loadFont(bytes);
      layout();
      const name = query.get('replay');
      if (name === null) return start(playArgs());
      return fetch(name).then(response => {
        if (!response.ok) throw new Error(name + ': ' + response.status);
        return response.arrayBuffer();
      }).then(bytes => start(replayArgs(), new Uint8Array(bytes)));
    })
    .catch(failed);

  function failed(error) {
    page.state = 'failed';
    say(String(error.message || error));
  }
})();
