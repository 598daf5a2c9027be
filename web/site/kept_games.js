// Every game played in the page is kept in the browser's own storage
// (IndexedDB, else localStorage): the recording as it grows, so that a
// reload or a closed tab leaves the game unfinished, to be continued on the
// next visit; the hall of fame of the finished ones, ranked by the game
// itself from what each recording proves; a game sent as a link, and a
// link opened; the seed of the game shown, and shared as a ?seed= link.
// A storage that is full or refused only means that nothing is kept.
'use strict';
window.DravenixKept = (() => {
  const RECORDING = '/dravenix.rec';
  const $ = id => document.getElementById(id);

  // ---- The storage: { all(), put(game), remove(id) }, each a promise.

  function indexedStore() {
    return new Promise((resolve, reject) => {
      const opening = indexedDB.open('dravenix', 1);
      opening.onupgradeneeded = () => opening.result.createObjectStore('games', { keyPath: 'id' });
      opening.onerror = () => reject(opening.error);
      opening.onblocked = () => reject(new Error('blocked'));
      opening.onsuccess = () => {
        const db = opening.result;
        const request = (mode, work) => new Promise((done, failed) => {
          let transaction;
          try {
            transaction = db.transaction('games', mode);
          } catch (error) {
            failed(error);
            return;
          }
          const asked = work(transaction.objectStore('games'));
          transaction.oncomplete = () => done(asked.result);
          transaction.onerror = transaction.onabort = () => failed(transaction.error || asked.error);
        });
        resolve({
          kind: 'IndexedDB',
          all: () => request('readonly', games => games.getAll()),
          put: game => request('readwrite', games => games.put(game)),
          remove: id => request('readwrite', games => games.delete(id)),
        });
      };
    });
  }

  function localStore() {
    const PREFIX = 'dravenix-game-';
    const storage = window.localStorage;
    storage.setItem(PREFIX + 'probe', '1');
    storage.removeItem(PREFIX + 'probe');
    const now = work => new Promise(resolve => resolve(work()));
    return {
      kind: 'localStorage',
      all: () => now(() => Object.keys(storage).filter(key => key.startsWith(PREFIX))
        .map(key => JSON.parse(storage.getItem(key)))),
      put: game => now(() => storage.setItem(PREFIX + game.id, JSON.stringify(game))),
      remove: id => now(() => storage.removeItem(PREFIX + id)),
    };
  }

  // The first storage that opens and holds a game; null when none will.
  async function openStore() {
    let why = '';
    try {
      const store = await indexedStore();
      await store.put({ id: 'probe' });
      await store.remove('probe');
      return { store };
    } catch (error) {
      why = String(error && (error.message || error.name) || error);
    }
    try {
      return { store: localStore() };
    } catch (error) {
      return { store: null, why: why || String(error && error.name || error) };
    }
  }

  function seedOf(text) {
    const found = /^seed (\d+)/m.exec(text);
    return found ? Number(found[1]) : null;
  }

  function when(ms) {
    const at = new Date(ms);
    const two = n => String(n).padStart(2, '0');
    return `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())} ${two(at.getHours())}:${two(at.getMinutes())}`;
  }

  // The index line of keep/kept_game.h, from what the game proved.
  function indexLine(game) {
    const s = game.summary;
    return [game.id, game.text.length, game.modified, Math.floor(game.started / 1000), game.daily ? 1 : 0,
            s.complete ? 1 : 0, s.seed, Math.max(0, s.score), s.ending, s.track, s.car, s.turns, s.played].join(' ');
  }

  function attach(api) {
    const { page } = api;
    const panel = $('kept');
    page.kept = { state: 'opening', saves: 0 };

    // ---- The game's module, without a game: what recordings prove.
    let tool = null;
    function theTool() {
      if (!tool) {
        tool = createDravenix({
          noInitialRun: true,
          print: text => console.log(text),
          printErr: text => console.log(text),
          instantiateWasm: (imports, receive) => {
            api.compiled.then(module => WebAssembly.instantiate(module, imports).then(made => receive(made, module)));
            return {};
          },
        }).then(module => {
          module.FS.mkdir('/keep');
          return module;
        });
      }
      return tool;
    }
    async function ask(call, files) {
      const module = await theTool();
      for (const [name, text] of Object.entries(files)) module.FS.writeFile('/keep/' + name, text);
      const answered = module['_dravenix_' + call]() === 1;
      const out = module.FS.analyzePath('/keep/out').exists ? module.FS.readFile('/keep/out', { encoding: 'utf8' }) : '';
      return { answered, out, module };
    }
    // What the recording proves, and the text its link packs; null when it
    // is no recording of this game.
    async function rehearse(text) {
      const { answered, out, module } = await ask('rehearse', { 'game.rec': text });
      if (!answered) return { problem: out };
      return { summary: JSON.parse(out), linkText: module.FS.readFile('/keep/link.txt', { encoding: 'utf8' }) };
    }

    // ---- The panel.
    panel.replaceChildren();
    const build = (tag, props = {}, ...children) => {
      const element = Object.assign(document.createElement(tag), props);
      element.append(...children);
      return element;
    };
    const seedLine = build('p', { id: 'seed-line', hidden: true });
    const offer = build('p', { id: 'unfinished', hidden: true });
    const note = build('p', { id: 'kept-note', role: 'status' });
    const table = build('table', { id: 'hall' });
    const shared = build('input', { id: 'shared', type: 'text', readOnly: true, hidden: true,
                                    ariaLabel: 'The link copied last' });
    panel.append(build('h2', { id: 'kept-title' }, 'Hall of fame'), seedLine, offer, note, table, shared);

    let store = null;
    let games = [];          // every game kept, as the storage has them
    let current = null;      // the live game going on: { id, started, daily, ... }
    let pending = null;      // the unfinished game the next start continues
    let notKept = '';
    let shown = null;        // the module whose game the page shows

    function tellNote(text) { note.textContent = text; }

    async function share(url, what) {
      shared.value = url;
      shared.hidden = false;
      page.kept.shared = url;
      // The keys go back to the game, as after the page's other buttons.
      $('screen').focus();
      try {
        await navigator.clipboard.writeText(url);
        tellNote(`${what} copied.`);
      } catch (error) {
        tellNote(`${what} is in the field below: copy it from there.`);
      }
    }
    const address = () => location.origin + location.pathname;

    function showSeed(seed, daily) {
      if (seed === null) return;
      page.kept.seed = seed;
      const copy = build('button', { type: 'button', id: 'copy-seed' }, 'Copy a link to this seed');
      copy.addEventListener('click', () => share(`${address()}?seed=${seed}`, 'A link to seed ' + seed));
      seedLine.replaceChildren(`Seed ${seed}${daily ? ' (today\'s daily seed)' : ''} `, copy);
      seedLine.hidden = false;
    }

    function row(place, game) {
      const s = game.summary;
      const cells = [String(place), s.scoreText, s.endingWords, s.trackName, s.carName, when(game.started),
                     s.seed + (game.daily ? '*' : '')].map(text => build('td', {}, text));
      const watch = build('button', { type: 'button', className: 'watch' }, 'Watch');
      watch.addEventListener('click', () => api.start(api.replayArgs('kept.rec'),
                                                       { name: 'kept.rec', bytes: new TextEncoder().encode(game.text) }));
      const save = build('a', { className: 'download', download: `dravenix-${game.id}.rec`,
                                href: URL.createObjectURL(new Blob([game.text], { type: 'text/plain' })) }, 'Download');
      const link = build('button', { type: 'button', className: 'copy-link' }, 'Copy link');
      link.addEventListener('click', async () => {
        const proved = await rehearse(game.text);
        if (!proved.summary) return tellNote('This game cannot be sent as a link: ' + proved.problem);
        share(address() + await DravenixLink.linkFor(proved.linkText), 'A link to the game');
      });
      const line = build('tr', {}, ...cells, build('td', {}, watch, ' ', save, ' ', link));
      line.dataset.id = game.id;
      return line;
    }

    // The hall of fame in the game's own order, what no longer needs to
    // stay taken out, and the unfinished game offered; one redraw at a
    // time, so that two never fill the table together.
    let refreshed = Promise.resolve();
    function refresh() {
      refreshed = refreshed.then(redraw, redraw);
      return refreshed;
    }
    async function redraw() {
      for (const link of table.querySelectorAll('a.download')) URL.revokeObjectURL(link.href);
      table.replaceChildren();
      const proved = games.filter(game => game.summary && !game.damaged);
      // (No game to rank on a first visit: the game's module is not asked.)
      const { out } = proved.length === 0 ? { out: '' }
        : await ask('hall_of_fame', { games: proved.map(indexLine).join('\n') + '\n' });
      const byId = new Map(games.map(game => [game.id, game]));
      const best = [], removed = [];
      let last = null;
      for (const line of out.split('\n')) {
        if (line.startsWith('last ')) last = line.slice(5);
        else if (line.startsWith('remove ')) removed.push(line.slice(7));
        else if (line) best.push(line);
      }
      const rows = best.map((id, i) => row(i + 1, byId.get(id)));
      if (last && !best.includes(last)) {
        rows.push(build('tr', {}, build('td', { colSpan: 8 }, 'The last game played:')));
        rows.push(row('-', byId.get(last)));
      }
      if (rows.length > 0) {
        table.append(build('tr', {}, ...['#', 'Score', 'Ending', 'Track', 'Car', 'Started', 'Seed', ''].map(
          text => build('th', {}, text))), ...rows);
      }
      page.kept.hall = best.map(id => byId.get(id).summary.score);
      page.kept.last = last;
      for (const id of removed) {
        games = games.filter(game => game.id !== id);
        store.remove(id).catch(() => {});
      }
      const damaged = games.filter(game => game.damaged).length;
      if (!notKept && store) {
        tellNote((rows.length ? '' : 'No games kept yet: each game you play is kept here. ') +
                 (damaged ? `${damaged} kept game${damaged > 1 ? 's' : ''} did not prove ${damaged > 1 ? 'themselves' : 'itself'} ` +
                            'when played through again, and stand' + (damaged > 1 ? '' : 's') + ' nowhere.' : ''));
      }
      page.kept.damaged = damaged;
      offerToContinue();
    }

    function offerToContinue() {
      const open = games.filter(game => !game.complete && !game.damaged && (!current || game.id !== current.id));
      open.sort((a, b) => b.modified - a.modified);
      const latest = open[0];
      if (!latest || (current && current.continued)) {
        offer.hidden = true;
        return;
      }
      const go = build('button', { type: 'button', id: 'continue' }, 'Continue it');
      go.addEventListener('click', () => {
        pending = latest;
        api.start(['--continue', RECORDING]);
      });
      const s = latest.summary;
      offer.replaceChildren(`An unfinished game, started ${when(latest.started)}, seed ${seedOf(latest.text)}` +
                            (s ? `, at ${s.trackName} with ${s.scoreText} points` : '') + ': ', go);
      offer.hidden = false;
    }

    // A live game's recording, put in the storage whenever it has grown:
    // one write at a time, each with the game's latest text, and none for a
    // game whose latest text is written already.
    let writing = Promise.resolve();
    function save(target = current, final = null) {
      if (!target) return writing;
      if (final) target.final = final;
      target.dirty = true;
      writing = writing.then(() => write(target));
      return writing;
    }
    async function write(target) {
      await opening().catch(() => {});
      if (!store || !target.dirty) return;
      target.dirty = false;
      const proved = target.final || null;
      const game = { id: target.id, started: target.started, modified: Date.now(), daily: target.daily,
                     text: target.text, complete: !!proved && proved.complete, summary: proved, damaged: false };
      try {
        await store.put(game);
        page.kept.saves++;
        games = games.filter(other => other.id !== game.id).concat([game]);
        if (notKept) tellNote('');
        notKept = '';
      } catch (error) {
        notKept = `This game is not kept: the browser's storage is full or refused it (${error && error.name || error}).`;
        tellNote(notKept);
      }
    }

    function readRecording(instance) {
      try {
        if (!instance.FS.analyzePath(RECORDING).exists) return null;
        return instance.FS.readFile(RECORDING, { encoding: 'utf8' });
      } catch (error) {
        return null;
      }
    }

    const hooks = {
      dailySeed: null,

      // Called as a game's module is made, before it runs.
      started(instance, args, replay) {
        // A game left for another one (a replay chosen, a game continued)
        // no longer draws nor ends on the page.
        if (shown && shown !== instance) {
          shown.paintCells = () => {};
          shown.gameEnded = () => {};
        }
        shown = instance;
        current = null;
        if (replay) {
          showSeed(seedOf(new TextDecoder().decode(replay.bytes)), false);
          offerToContinue();
          return;
        }
        if (pending) {
          const text = pending.text;
          instance.preRun.push(() => instance.FS.writeFile(RECORDING, text));
          current = { id: pending.id, started: pending.started, daily: pending.daily, text, size: text.length,
                      continued: true, instance };
          showSeed(seedOf(text), pending.daily);
          pending = null;
        } else {
          const daily = hooks.dailySeed !== null && api.query.get('seed') === null;
          current = { id: 'g' + Date.now() + '-' + Math.floor(Math.random() * 1e6), started: Date.now(), daily,
                      text: '', size: 0, continued: false, instance };
        }
        offerToContinue();
      },

      // After every screen: the recording kept as far as it goes.
      painted(instance) {
        if (!opened) opening();
        if (!current || current.instance !== instance || !instance.ready) return;
        let size;
        try {
          size = instance.FS.stat(RECORDING).size;
        } catch (error) {
          return;
        }
        if (size === current.size) return;
        const text = readRecording(instance);
        if (text === null) return;
        current.size = size;
        current.text = text;
        if (!current.seedShown) {
          current.seedShown = true;
          showSeed(seedOf(text), current.daily);
        }
        // A game is kept once the player has given it a key.
        if (current.continued || /^k /m.test(text)) save();
      },

      // The game's end: what its recording proves, kept and ranked.
      async ended(instance, status, replay) {
        if (replay || !current || current.instance !== instance) return;
        const game = current;
        const text = readRecording(instance);
        if (status !== 0 || text === null) return;
        game.text = text;
        const proved = await rehearse(text);
        await opening().catch(() => {});
        if (!store) return;
        if (!proved.summary) {
          await store.put({ id: game.id, started: game.started, modified: Date.now(), daily: game.daily, text,
                            complete: true, summary: null, damaged: true }).catch(() => {});
          tellNote('This game\'s recording did not prove itself: ' + proved.problem);
          return;
        }
        await save(game, proved.summary);
        if (current === game) current = null;
        await refresh();
        page.kept.state = 'ended';
        page.kept.endedGames = (page.kept.endedGames || 0) + 1;
      },

      // The first game of the visit: a link's, the daily seed's, or a new one.
      async begin() {
        // A link pasted over this page's address changes only its fragment:
        // the page starts again with it (the game going on is kept as it is).
        window.addEventListener('hashchange', () => {
          if (DravenixLink.isLink(location.hash)) location.reload();
        });
        const link = DravenixLink.isLink(location.hash);
        const daily = api.query.has('daily') && api.query.get('seed') === null;
        // A new game does not wait for the storage: its first save does.
        if (!link && !daily) return api.start(api.playArgs());
        await opening();
        if (daily) hooks.dailySeed = (await theTool())._dravenix_daily_seed() >>> 0;
        return link ? openLink(location.hash) : api.start(api.playArgs());
      },
    };

    // The storage and what it holds, then what each game kept proves,
    // played through again on every visit: what the storage says of a game
    // is never taken on trust. Begun once the first screen is up (or first
    // needed), so that it never holds the first screen back.
    let opened = null;
    function opening() {
      if (opened) return opened;
      opened = (async () => {
        // The game's code first: without it, the page says why (page.js).
        await api.compiled;
        const found = await openStore();
        store = found.store;
        page.kept.storage = store ? store.kind : 'none';
        if (!store) {
          notKept = `Nothing is kept: the browser refuses this page its storage (${found.why}).`;
          tellNote(notKept);
          return;
        }
        try {
          games = (await store.all()).filter(game => game && game.id && typeof game.text === 'string');
        } catch (error) {
          games = [];
        }
      })();
      opened.then(async () => {
        if (store) {
          for (const game of games.slice()) {
            const proved = await rehearse(game.text);
            game.summary = proved.summary || null;
            game.complete = !!proved.summary && proved.summary.complete;
            game.damaged = !proved.summary;
          }
          await refresh();
        }
        page.kept.state = 'ready';
      }).catch(() => {});
      return opened;
    }

    async function openLink(fragment) {
      const packed = await DravenixLink.textOf(fragment);
      let problem = packed.problem;
      if (!problem) {
        const { answered, out, module } = await ask('from_link', { 'link.txt': packed.text });
        if (answered) {
          const bytes = module.FS.readFile('/keep/game.rec');
          page.kept.linkRecording = new TextDecoder().decode(bytes);
          return api.start(api.replayArgs('link.rec'), { name: 'link.rec', bytes });
        }
        const found = /^dravenix: the link(?::(\d+))?: ([^]*)$/.exec(out.trim());
        problem = found ? `the recording it holds does not check (${found[1] ? 'line ' + found[1] + ': ' : ''}${found[2]})`
                        : out.trim();
      }
      page.state = 'link-failed';
      api.tell(`This link to a game cannot be replayed: ${problem}. Ask for the whole link again, or play a new game.`);
      api.offerNewGame();
      return undefined;
    }

    return hooks;
  }

  return { attach, indexLine, seedOf };
})();
