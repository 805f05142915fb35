// The real game in the page, driven as a child plays it: positions come
// from the automation (window.pimo.command), taps from the real pointer.
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { backendServerPath, repository, servePage, startServer, until } from './harness.mjs';

export const webBuild = process.env.PIMO_WEB_BUILD || join(repository, 'build/web');
export const missionButtons = [0, 1, 2, 3].map((n) => `Canvas/Lobby/Group_Missions/Button_Mission${n}`);

// The page's server beside the backend server with the sample catalogue.
export async function startGameServers() {
  if (!existsSync(join(webBuild, 'index.html'))) throw new Error(`${webBuild} has no page: bash tools/web.sh`);
  const backend = await startServer(backendServerPath(), ['--data', join(repository, 'tools/backend-server/sample'), '--port', '0']);
  const folder = mkdtempSync(join(tmpdir(), 'pimo-web-game-'));
  const settings = join(folder, 'backend.json');
  const sample = readFileSync(join(repository, 'tools/backend-server/sample/backend.json'), 'utf8');
  writeFileSync(settings, sample.replaceAll('http://127.0.0.1:8765', `http://127.0.0.1:${backend.port}`));
  const page = await servePage(webBuild, ['--backend-config', settings]);
  return {
    backend,
    page,
    address: (query = '') => `${page.url}?backend=backend.json${query}`,
    stop: async () => Promise.all([page.stop(), backend.stop()]),
  };
}

// One automation command; its JSON answer.
export async function command(tab, line) {
  const answer = await tab.evaluate((text) => window.pimo.command(text), line);
  const parsed = typeof answer === 'string' ? JSON.parse(answer) : answer;
  if (parsed.ok === false) throw new Error(`${line}: ${parsed.error}`);
  return parsed;
}
export const state = (tab, name) => command(tab, `state ${name}`);

// Opens the page and waits until the game runs; a game that does not start
// fails with what the page said.
export async function openGame(tab, address, timeout = 60000) {
  const said = [];
  const listen = (message) => message.type() === 'error' && said.push(message.text());
  const fault = (error) => said.push(error.message);
  tab.on('console', listen);
  tab.on('pageerror', fault);
  try {
    await tab.goto(address);
    await gameRuns(tab, timeout);
  } catch (error) {
    throw new Error(`${error.message}; the page said: ${said.join(' | ') || 'nothing'}`);
  } finally {
    tab.off('console', listen);
    tab.off('pageerror', fault);
  }
}
export const gameRuns = (tab, timeout = 60000) =>
  tab.evaluate((limit) => Promise.race([
    window.pimo.ready,
    new Promise((resolve, reject) => setTimeout(() => reject(new Error(`the game did not start in ${limit} ms`)), limit)),
  ]), timeout);

// A point of the 1920×1080 reference as page pixels, through the letterbox.
export async function pagePoint(tab, [x, y]) {
  const point = await tab.evaluate(([x, y]) => {
    if (window.pimo.toPage) return window.pimo.toPage(x, y);
    const canvas = document.querySelector('canvas').getBoundingClientRect();
    const scale = Math.min(canvas.width / 1920, canvas.height / 1080);
    return {
      x: canvas.left + (canvas.width - 1920 * scale) / 2 + x * scale,
      y: canvas.top + (canvas.height - 1080 * scale) / 2 + y * scale,
    };
  }, [x, y]);
  return Array.isArray(point) ? { x: point[0], y: point[1] } : point;
}

// A press and release of the mouse where the object is drawn.
export async function pointerTap(tab, name) {
  const { position } = await state(tab, name);
  const { x, y } = await pagePoint(tab, position);
  await tab.mouse.click(x, y);
}

const takesTaps = (object) => object.active && object.interactable && object.alpha >= 0.99;

export async function lobbyTakesTaps(tab) {
  if (!(await tab.evaluate(() => window.pimo.lobbyTakesTaps()))) return false;
  for (const button of missionButtons) if (!takesTaps(await state(tab, button))) return false;
  return true;
}
// The lobby taking taps for a whole second: back from a mission it is up at
// the transition's half-way point, while the white still fades and holds
// presses back.
export async function waitForLobby(tab, timeout = 60000) {
  let since = null;
  await until('the lobby taking taps', async () => {
    if (!(await lobbyTakesTaps(tab))) return (since = null);
    since ??= Date.now();
    return Date.now() - since >= 1000;
  }, { timeout });
}

// Until the service worker has installed the offline copy and taken over.
export const offlineCopyInstalled = (tab) =>
  tab.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    if (registration.active.state !== 'activated')
      await new Promise((resolve) => registration.active.addEventListener('statechange', resolve));
  });

export const quiz = (tab) => command(tab, 'quiz');

// Plays the running quiz to its end, tapping the block that shows the
// letter asked for; the number of taps.
export async function playQuizToEnd(tab) {
  let taps = 0;
  for (;;) {
    const view = await quiz(tab);
    if (view.ended || view.kind === null) return taps;
    if (!view.accepting || view.current === '') {
      await tab.waitForTimeout(100);
      continue;
    }
    const block = view.blocks.find((candidate) => candidate.letter === view.current);
    if (!block) throw new Error(`no block shows "${view.current}": ${JSON.stringify(view)}`);
    await pointerTap(tab, block.path);
    ++taps;
    await until('the tap taken', async () => {
      const after = await quiz(tab);
      return after.ended || !after.accepting || after.current !== view.current || after.question !== view.question;
    }, { timeout: 10000, every: 50 });
  }
}

// After the win: a pointer tap on a touch picture, then the lobby again.
export async function touchToReturn(tab) {
  const touch = await until('a touch picture to go back', async () => {
    for (const path of (await command(tab, 'find TouchImage')).objects) {
      const object = await state(tab, path);
      if (object.active && object.interactable && object.alpha > 0.5) return path;
    }
    return null;
  }, { timeout: 60000 });
  await pointerTap(tab, touch);
  await waitForLobby(tab);
}

// The native game's answer to a script, for the same scene in both builds;
// a data folder of its own, so no stored choice of another run counts.
export function nativeScript(lines, args = []) {
  const program = process.env.PIMO_NATIVE || join(repository, 'build/ci/pimo');
  const data = mkdtempSync(join(tmpdir(), 'pimo-native-'));
  const run = spawnSync(program, ['--headless', '--data-dir', data, ...args, '--script', '-'], {
    input: lines.join('\n') + '\n',
    encoding: 'utf8',
  });
  rmSync(data, { recursive: true, force: true });
  if (run.status !== 0) throw new Error(`${program} failed: ${run.stderr}`);
  return run.stdout.trim().split('\n').map((line) => JSON.parse(line));
}

// Colour statistics of a PNG, decoded by the browser itself: how many
// colours (4 bits a channel), the share of the commonest, and a 16×9
// thumbnail of mean colours to compare two pictures by.
export async function pictureStats(tab, png) {
  return tab.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = ((pixels[i] >> 4) << 8) | ((pixels[i + 1] >> 4) << 4) | (pixels[i + 2] >> 4);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const small = new OffscreenCanvas(16, 9);
    const smallContext = small.getContext('2d');
    smallContext.drawImage(image, 0, 0, 16, 9);
    return {
      colours: counts.size,
      commonest: Math.max(...counts.values()) / (pixels.length / 4),
      thumbnail: Array.from(smallContext.getImageData(0, 0, 16, 9).data),
    };
  }, png.toString('base64'));
}
