// The browser test: Debian's chromium (headless, SwiftShader's WebGL2) plays the page from a
// loopback server. Usage: node browser-test.mjs --web DIR --chromium PATH --desktop-shot PNG --out DIR
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const here = path.dirname(fileURLToPath(import.meta.url));
// The driver is installed under build/ (scripts/web/test-web), not beside this file.
const puppeteer = createRequire(path.join(process.env.SUSHI_WEB_TOOLS, 'package.json'))('puppeteer-core');
const opt = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const webDir = opt.web;
const outDir = opt.out;
const seed = opt.seed || '11';
fs.mkdirSync(outDir, { recursive: true });

const DATA_DIR = '/home/web_user/.local/share/sushi-lane';
const failures = [];
const figures = {};
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

function startServer(extra = []) {
  return new Promise((resolve, reject) => {
    const p = spawn('python3', [path.join(here, '..', 'serve.py'), '--dir', webDir, '--port', '0', ...extra],
      { env: { ...process.env, SUSHI_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
    p.stdout.on('data', (d) => {
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(d));
      if (m) resolve({ proc: p, base: `http://127.0.0.1:${m[1]}` });
    });
    p.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

async function launch(profile) {
  return puppeteer.launch({
    executablePath: opt.chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required', '--window-size=1280,720'],
    defaultViewport: { width: 1280, height: 720 },
    protocolTimeout: 15 * 60 * 1000,
  });
}

// The data directory as IndexedDB holds it: path → bytes, read by the page itself.
async function readStore(page) {
  return page.evaluate((dbName) => new Promise((resolve, reject) => {
    const req = indexedDB.open(dbName);
    req.onerror = () => reject(new Error('IndexedDB did not open'));
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { resolve({}); return; }
      const out = {};
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = (e) => {
        const c = e.target.result;
        if (!c) { resolve(out); return; }
        if (c.value.contents) out[c.key] = Array.from(c.value.contents);
        c.continue();
      };
    };
  }), DATA_DIR);
}

// The preferences inside the stored SQLite file, read with Python's sqlite3.
function prefsOf(store) {
  const bytes = store[`${DATA_DIR}/prefs.sqlite`];
  if (!bytes) return null;
  const file = path.join(outDir, 'prefs.sqlite');
  fs.writeFileSync(file, Buffer.from(bytes));
  const json = execFileSync('python3', ['-c', `import sqlite3, json, sys
db = sqlite3.connect(sys.argv[1])
print(json.dumps({k: v for k, v in db.execute("SELECT key, value FROM prefs")}))`, file]);
  return JSON.parse(String(json));
}

async function waitFor(page, fn, timeoutMs, arg) {
  await page.waitForFunction(fn, { timeout: timeoutMs, polling: 500 }, arg);
}

async function pngPixels(page, b64) {
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return { w: img.width, h: img.height, px: Array.from(g.getImageData(0, 0, img.width, img.height).data) };
  }, b64);
}

// Mean absolute difference per channel (0..255) and the share of pixels off by more than 48.
function compare(a, b) {
  if (a.w !== b.w || a.h !== b.h) return { mean: 255, far: 1 };
  let sum = 0, far = 0;
  for (let i = 0; i < a.px.length; i += 4) {
    let d = 0;
    for (let k = 0; k < 3; ++k) { const e = Math.abs(a.px[i + k] - b.px[i + k]); sum += e; d = Math.max(d, e); }
    if (d > 48) ++far;
  }
  return { mean: sum / (a.w * a.h * 3), far: far / (a.w * a.h) };
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sushi-web-'));
  const server = await startServer();
  const browser = await launch(profile);
  try {
    const page = await browser.newPage();
    const log = [];
    page.on('console', (m) => log.push(m.text()));
    page.on('pageerror', (e) => log.push('pageerror: ' + e.message));

    // 1. The counter of a seed, photographed by the game itself, beside the desktop's picture.
    const t0 = Date.now();
    await page.goto(`${server.base}/?lockstep&counter&seed=${seed}&screenshot=/shot.png`, { waitUntil: 'load' });
    await waitFor(page, () => (window.Module && Module.frameCount >= 1) || (window.Module && Module.aborted), 180000);
    figures.firstFrameSeconds = (Date.now() - t0) / 1000;
    await waitFor(page, () => window.Module && Module.exitCode !== undefined, 300000);
    const shot = await page.evaluate(() => {
      try {
        const b = Module.FS.readFile('/shot.png');
        let s = ''; for (let i = 0; i < b.length; ++i) s += String.fromCharCode(b[i]);
        return btoa(s);
      } catch (e) { return null; }
    });
    check(shot !== null, 'the page wrote its screenshot of the counter');
    if (shot) {
      fs.writeFileSync(path.join(outDir, 'counter-web.png'), Buffer.from(shot, 'base64'));
      const desktop = fs.readFileSync(opt['desktop-shot']).toString('base64');
      const d = compare(await pngPixels(page, shot), await pngPixels(page, desktop));
      figures.counterMeanDiff = d.mean.toFixed(2);
      figures.counterFarPixels = (100 * d.far).toFixed(2) + '%';
      check(d.mean < 12 && d.far < 0.08, `the counter matches the desktop's (mean diff ${d.mean.toFixed(2)}, ${(100 * d.far).toFixed(2)}% pixels far)`);
    }

    // 2. The bot plays a round; coins and the album are in IndexedDB and survive a reload.
    // A small screen: SwiftShader draws on the CPU, and the round is the same game at any size.
    const frames = opt.frames || '2400';
    const roundStart = Date.now();
    await page.goto(`${server.base}/?lockstep&autoplay&stand-in-kitchens&seed=${seed}&frames=${frames}&screen=640x360`,
      { waitUntil: 'load' });
    const progress = setInterval(async () => {
      const f = await page.evaluate(() => window.Module && Module.frameCount).catch(() => null);
      console.log(`     round: frame ${f} of ${frames}`);
    }, 30000);
    try {
      await waitFor(page, () => window.Module && Module.exitCode !== undefined, 15 * 60 * 1000);
    } finally {
      clearInterval(progress);
    }
    figures.roundWallSeconds = (Date.now() - roundStart) / 1000;
    await waitFor(page, () => !Module.syncing, 30000);
    const played = await page.evaluate(() => ({ frames: Module.frameCount, seconds: Module.stepSeconds, code: Module.exitCode }));
    figures.roundFrames = played.frames;
    figures.webStepMs = (1000 * played.seconds / played.frames).toFixed(2);
    check(played.code === 0, `the round ended cleanly (code ${played.code})`);
    const before = prefsOf(await readStore(page)) || {};
    check(Number(before.PLOVE6_COIN) > 0, `coins were earned and stored (${before.PLOVE6_COIN})`);
    const album = Object.keys(before).filter((k) => /COLLECTION/.test(k));
    figures.albumKeys = album.length;

    const photos = album.filter((k) => /COLLECTION_FILE/.test(k)).map((k) => `${DATA_DIR}/collection/${before[k]}`);
    check(photos.length > 0, `the round filled the album (${photos.length} photos)`);

    await page.goto(`${server.base}/?frames=1`, { waitUntil: 'domcontentloaded' });
    const stored = await readStore(page);
    const after = prefsOf(stored);
    check(after !== null && after.PLOVE6_COIN === before.PLOVE6_COIN, 'the coins survived the reload');
    check(album.every((k) => after && after[k] === before[k]), `the album survived the reload (${album.length} keys)`);
    check(photos.every((p) => stored[p] && stored[p].length > 100), 'the album photos survived the reload');
    await page.close();
  } finally {
    await browser.close();
    server.proc.kill();
  }

  // 3. Bad network: a missing or a cut archive ends the update with the error dialog.
  // An archive every launch downloads, found where the bake put it.
  const find = (dir) => fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? find(path.join(dir, e.name)) : e.name === 'kitchen_common' ? [path.join(dir, e.name)] : []);
  const archive = find(path.join(webDir, 'content'))[0];
  const first = archive && [null, '/' + path.relative(webDir, archive)];
  // A stalled archive is given up after the stall limit (the frames of a lockstep page wait for it).
  const expected = { '404': /HTTP 404/, truncate: /size \d+ instead of \d+/, stall: /no bytes for 3/ };
  for (const how of ['404', 'truncate', 'stall']) {
    if (!first) { check(false, 'the manifest names an archive'); break; }
    const bad = await startServer(['--fail', `${first[1]}=${how}`]);
    const b = await launch(fs.mkdtempSync(path.join(os.tmpdir(), 'sushi-web-')));
    try {
      const page = await b.newPage();
      await page.goto(`${bad.base}/?lockstep&autoplay&seed=${seed}&frames=1200&content-stall-seconds=3`, { waitUntil: 'load' });
      await waitFor(page, () => window.Module && Module.exitCode !== undefined, 10 * 60 * 1000);
      const lines = await page.evaluate(() => Module.log.join('\n'));
      fs.writeFileSync(path.join(outDir, `bad-network-${how}.log`), lines);
      // The update ends in error and its dialog is up: the bot answers it (its Yes button retries).
      check(expected[how].test(lines) && /MainAssetBundleUpdater: end with error!/.test(lines) && /tapped YesButton/.test(lines),
        `a ${how} archive ends the update with the error dialog`);
    } finally {
      await b.close();
      bad.proc.kill();
    }
  }

  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2));
  console.log('figures: ' + JSON.stringify(figures));
  if (failures.length) {
    console.log(`test-web: ${failures.length} check(s) failed`);
    process.exit(1);
  }
  console.log('test-web: passed');
}

main().catch((e) => { console.error(e); process.exit(1); });
