// The page test (tools/web.sh test): the page served on a loopback port and
// used in headless Chromium, driven by puppeteer-core, with real clicks. It
// waits for the app's own trace records (window.nukoTrace), never for time.
//   node web/test/page-test.mjs --page build/web/page [--shots DIR]
// Steps: the main screen is drawn; the language and the voice set on it are
// kept over a reload; a click on Nuko lies him down and opens the dreams and
// starts the sound; a click on a story opens it, its first subtitle is drawn
// and its video moves; Escape and the browser's back are the back key; with
// the server gone and the browser offline, the page opens again and plays
// the story it played before. Prints what it measured; exit 1 on
// the first step that fails.
import { createRequire } from 'module';
import fs from 'fs';
import http from 'http';
import os from 'os';
import path from 'path';
import zlib from 'zlib';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const pageDir = path.resolve(option('--page', 'build/web/page'));
const shots = option('--shots', '');
const chromium = option('--chromium', '/usr/bin/chromium');
// How long a step may take before the test gives up on it: a bound for a
// stuck page, not a measurement.
const stepLimit = Number(option('--step-limit', '60')) * 1000;

// ---- the loopback server, counting what it serves
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.png': 'image/png', '.wav': 'audio/wav', '.mp4': 'video/mp4',
};
const served = { content: 0, code: 0, fonts: 0, requests: 0 };
function serve(request, response) {
  const url = decodeURIComponent(request.url.split('?')[0]);
  const file = path.join(pageDir, url.endsWith('/') ? url + 'index.html' : url);
  if (!file.startsWith(pageDir)) {
    response.writeHead(403).end();
    return;
  }
  fs.readFile(file, (error, data) => {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    served.requests += 1;
    if (url.startsWith('/content/')) served.content += data.length;
    else if (url.startsWith('/fonts/')) served.fonts += data.length;
    else served.code += data.length;
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(data);
  });
}

// ---- screenshots: a small PNG reader (8-bit RGB or RGBA, as Chromium writes them)
function readPng(buffer) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('an unexpected PNG format');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x) line.copy(pixels, (y * width + x) * 3, x * channels, x * channels + 3);
    previous = line;
  }
  return {
    width, height,
    distinctColours() {
      const seen = new Set();
      for (let i = 0; i < pixels.length; i += 3) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      return seen.size;
    },
    differs(other, x0, y0, x1, y1) {
      let n = 0;
      for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x) {
          const i = (y * width + x) * 3;
          if (pixels[i] !== other.pixels[i] || pixels[i + 1] !== other.pixels[i + 1] || pixels[i + 2] !== other.pixels[i + 2]) ++n;
        }
      return n;
    },
    pixels,
    count(x0, y0, x1, y1, test) {
      let n = 0;
      for (let y = y0; y < y1; ++y)
        for (let x = x0; x < x1; ++x) {
          const i = (y * width + x) * 3;
          if (test(pixels[i], pixels[i + 1], pixels[i + 2])) ++n;
        }
      return n;
    },
  };
}
const fur = (r, g, b) => r > 170 && g > 150 && b > 210 && r < 235;
const ink = (r, g, b) => r > 215 && g > 215 && b > 215;

// ---- the steps
const measured = {};
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures += 1;
  return ok;
}

// Waits until the trace holds a record with these fields (after `from`
// records); returns its index.
async function waitForRecord(page, fields, from = 0) {
  try {
    const handle = await page.waitForFunction(
      (fields, from) => {
        const trace = window.nukoTrace || [];
        for (let i = from; i < trace.length; ++i) {
          if (Object.keys(fields).every((k) => trace[i][k] === fields[k])) return i;
        }
        return false;
      },
      { timeout: stepLimit, polling: 'raf' },
      fields, from);
    return await handle.jsonValue();
  } catch (e) {
    const last = await page.evaluate(() => (window.nukoTrace || []).slice(-25).map((r) => JSON.stringify(r)));
    throw new Error(`no trace record ${JSON.stringify(fields)}: ${e.message}; the last records:\n  ${last.join('\n  ')}`);
  }
}
const traceLength = (page) => page.evaluate(() => (window.nukoTrace || []).length);

// Where the app's own hit test says the control is, in page pixels.
async function controlAt(page, node) {
  const at = await page.evaluate((node) => {
    const out = Module._malloc(8);
    const n = Module.ccall('nuko_web_control_at', 'number', ['string', 'number', 'number'], [node, out, out + 4]);
    const x = Module.HEAP32[out >> 2], y = Module.HEAP32[(out >> 2) + 1];
    Module._free(out);
    return n > 0 ? { x, y } : null;
  }, node);
  if (!at) throw new Error(`${node} takes no press anywhere on the screen`);
  return at;
}
async function tap(page, node) {
  const at = await controlAt(page, node);
  await page.mouse.click(at.x, at.y);
  return at;
}

async function screenshot(page, name) {
  const png = Buffer.from(await page.screenshot({ type: 'png' }));
  if (shots) {
    fs.mkdirSync(shots, { recursive: true });
    fs.writeFileSync(path.join(shots, name + '.png'), png);
  }
  return readPng(png);
}

async function openPage(browser, url) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' && !/favicon|404/.test(m.text())) console.log(`page console: ${m.text()}`);
  });
  await page.setViewport({ width: 540, height: 960 });
  const started = Date.now();
  await page.goto(url);
  await waitForRecord(page, { event: 'scene ready', name: 'Main' });
  await waitForRecord(page, { event: 'window ready' });
  return { page, seconds: (Date.now() - started) / 1000 };
}

async function main() {
  if (!fs.existsSync(path.join(pageDir, 'nuko-web.wasm'))) throw new Error(`no page in ${pageDir}: tools/web.sh build`);
  const server = http.createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'nuko-page-test-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    // SwiftShader draws WebGL without a GPU (the machine's own headless case).
    args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--lang=en-US'],
  });
  try {
    // 1. The main screen.
    let { page, seconds } = await openPage(browser, url);
    measured.mainScreenSeconds = seconds;
    measured.firstScreenContentMB = served.content / 1e6;
    measured.codeMB = served.code / 1e6;
    measured.fontsMB = served.fonts / 1e6;
    measured.codeCompressedMB = ['nuko-web.js', 'nuko-web.wasm', 'index.html', 'sw.js']
      .map((f) => zlib.gzipSync(fs.readFileSync(path.join(pageDir, f)), { level: 9 }).length)
      .reduce((a, b) => a + b, 0) / 1e6;
    let p = await screenshot(page, 'main');
    check(p.width === 540 && p.height === 960, `the page is 540x960 (${p.width}x${p.height})`);
    check(p.distinctColours() > 100, `the main screen is drawn (${p.distinctColours()} colours)`);
    const furInside = p.count(140, 580, 400, 840, fur);
    check(furInside > (260 * 260) / 8, `Nuko is drawn in his place (${furInside} pixels of fur)`);
    const title = p.count(45, 130, 495, 210, ink);
    check(title > 500, `the title's letters are drawn (${title} pixels)`);

    // The page turned on its side: the app lays itself out for the new shape.
    let from = await traceLength(page);
    await page.setViewport({ width: 960, height: 540 });
    await waitForRecord(page, { event: 'window resized', width: 960, height: 540 }, from);
    p = await screenshot(page, 'main-landscape');
    check(p.width === 960 && p.distinctColours() > 100, `turned, the main screen is drawn again (${p.distinctColours()} colours)`);
    from = await traceLength(page);
    await page.setViewport({ width: 540, height: 960 });
    await waitForRecord(page, { event: 'window resized', width: 540, height: 960 }, from);

    // 2. The language and the voice set on the main screen survive a reload.
    from = await traceLength(page);
    await tap(page, 'Main/UI/LanguageButton');
    await waitForRecord(page, { event: 'settings saved' }, from);
    const language = await page.evaluate((from) => {
      const r = window.nukoTrace.slice(from).find((r) => r.event === 'sprite' && r.node === 'Main/UI/LanguageButton');
      return r ? r.sprite : null;
    }, from);
    check(language && language !== 'lang_en', `the language button moves on (${language})`);
    from = await traceLength(page);
    await tap(page, 'Main/UI/VoiceButton');
    await waitForRecord(page, { event: 'hidden', node: 'Main/UI/VoiceButton/On' }, from);
    await waitForRecord(page, { event: 'settings saved' }, from);
    // Kept in the browser's storage before the page goes.
    await waitForRecord(page, { event: 'page data saved', ok: true }, from);
    await page.reload();
    await waitForRecord(page, { event: 'scene ready', name: 'Main' });
    const after = await page.evaluate(() => {
      const shown = {};
      for (const r of window.nukoTrace) {
        if (r.event === 'sprite') shown[r.node] = r.sprite;
        if (r.event === 'shown' || r.event === 'hidden') shown[r.node] = r.event;
      }
      return shown;
    });
    check(after['Main/UI/LanguageButton'] === language,
      `after a reload the language is kept (${after['Main/UI/LanguageButton']})`);
    check(after['Main/UI/VoiceButton/On'] === 'hidden',
      `after a reload the voice stays off (${after['Main/UI/VoiceButton/On'] || 'shown'})`);
    // The voice on again, for the story's narration.
    from = await traceLength(page);
    await tap(page, 'Main/UI/VoiceButton');
    await waitForRecord(page, { event: 'shown', node: 'Main/UI/VoiceButton/On' }, from);

    // 3. A click on Nuko lies him down, opens the dreams and starts the sound.
    from = await traceLength(page);
    await tap(page, 'Main/Nuko');
    await waitForRecord(page, { event: 'tap', node: 'Main/Nuko' }, from);
    await waitForRecord(page, { event: 'animation', node: 'Main/Nuko', state: 'LieDown' }, from);
    await waitForRecord(page, { event: 'page audio running' });
    const audio = await page.evaluate(() => Module.SDL2.audioContext.state);
    check(audio === 'running', `the sound runs after the tap (${audio})`);

    // 4. A click on a story opens it; its first subtitle is drawn.
    await waitForRecord(page, { event: 'sound started', clip: 'iface_choose_dream' }, from);
    from = await traceLength(page);
    const storyContentBefore = served.content;
    await tap(page, 'Main/Dreams/Clouds/Story2');
    await waitForRecord(page, { event: 'tap', node: 'Main/Dreams/Clouds/Story2' }, from);
    await waitForRecord(page, { event: 'scene ready', name: 'Story2' }, from);
    await waitForRecord(page, { event: 'text', node: 'Story/Text/Subtitle' }, from);
    measured.storyContentMB = (served.content - storyContentBefore) / 1e6;
    // The video of the story's first frame: the browser's own decoder draws
    // it, and it moves. (The story's 1140x552 view across the 540-pixel
    // width, the frame's video 252x189 pixels around (218, 444).)
    await waitForRecord(page, { event: 'video started', clip: 's2_f0' }, from);
    const pictures = () => page.evaluate(() => (Module.nukoVideos && Module.nukoVideos.pictures) || 0);
    let seen = await pictures();
    await page.waitForFunction((n) => ((Module.nukoVideos && Module.nukoVideos.pictures) || 0) > n, { timeout: stepLimit }, seen);
    const first = await screenshot(page, 'video-a');
    seen = await pictures();
    await page.waitForFunction((n) => Module.nukoVideos.pictures >= n + 10, { timeout: stepLimit }, seen);
    const second = await screenshot(page, 'video-b');
    const box = [93, 350, 343, 538];
    const changed = first.differs(second, ...box);
    check(changed > (250 * 188) / 10, `the story's video moves (${changed} pixels changed)`);
    // One frame drawn after the subtitle was set.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    p = await screenshot(page, 'story');
    check(p.distinctColours() > 20, `the story is drawn (${p.distinctColours()} colours)`);
    // The story's frames: 120 of them drawn, however long that takes.
    const framesNow = await page.evaluate(() => window.nukoPage.frames);
    await page.waitForFunction((n) => window.nukoPage.frames >= n + 120, { timeout: stepLimit }, framesNow);
    measured.storyFrame = await page.evaluate(() => Module.nukoFrameTimes(120));

    // The back key: the browser's Escape, and its history's back.
    from = await traceLength(page);
    await page.keyboard.press('Escape');
    const back = await waitForRecord(page, { event: 'back' }, from);
    check(true, 'Escape is the back key');
    await page.evaluate(() => history.back());
    await waitForRecord(page, { event: 'back' }, back + 1);
    check(true, "the browser's back is the back key");
    await page.close();

    // 5. Offline: the server gone, the browser offline; the page opens and
    // plays the story it played before.
    const closed = new Promise((resolve) => server.close(resolve));
    server.closeAllConnections();
    await closed;
    ({ page } = await openPageOffline(browser, url));
    p = await screenshot(page, 'offline-main');
    check(p.distinctColours() > 100, `offline, the main screen is drawn (${p.distinctColours()} colours)`);
    from = await traceLength(page);
    await tap(page, 'Main/Nuko');
    await waitForRecord(page, { event: 'sound started', clip: 'iface_choose_dream' }, from);
    // (What the main screen says in this language was never heard online:
    // the voice was off.)
    const missingBefore = await page.evaluate(() => window.nukoPage.missing.length);
    await tap(page, 'Main/Dreams/Clouds/Story2');
    await waitForRecord(page, { event: 'scene ready', name: 'Story2' }, from);
    await waitForRecord(page, { event: 'text', node: 'Story/Text/Subtitle' }, from);
    const missing = await page.evaluate((n) => window.nukoPage.missing.slice(n), missingBefore);
    check(missing.length === 0, `offline, every file the story opened was kept (${missing.length} missing: ${missing.slice(0, 5).join(', ')})`);
    p = await screenshot(page, 'offline-story');
    check(p.distinctColours() > 20, `offline, the story is drawn (${p.distinctColours()} colours)`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function openPageOffline(browser, url) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.setOfflineMode(true);
  await page.setViewport({ width: 540, height: 960 });
  await page.goto(url);
  try {
    await waitForRecord(page, { event: 'scene ready', name: 'Main' });
  } catch (e) {
    const state = await page.evaluate(async () => {
      const names = await caches.keys();
      const kept = names.length ? (await (await caches.open(names[0])).keys()).map((r) => r.url) : [];
      return { missing: window.nukoPage && window.nukoPage.missing.slice(0, 10), names, kept: kept.length, sample: kept.slice(0, 12) };
    });
    throw new Error(`${e.message}\n  offline: ${JSON.stringify(state)}`);
  }
  return { page };
}

main()
  .then(() => {
    console.log('measured: ' + JSON.stringify(measured));
    process.exit(failures ? 1 : 0);
  })
  .catch((e) => {
    console.log(`FAIL ${e.message}`);
    console.log('measured: ' + JSON.stringify(measured));
    process.exit(1);
  });
