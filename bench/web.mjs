// The web build's figures in headless Chromium on loopback; bench/web.sh
// measures the native ones beside them and prints the lines. Writes one
// JSON object to standard output:
//   transferBytes      bytes the server sent (compressed as served, headers
//                      included, the service worker's too) until the lobby took taps
//   lobbySeconds       navigation to the lobby taking taps, wall time
//   lobbyFrameCpuMs    CPU of all the browser's processes per frame drawn, idle lobby
//   missionFrameCpuMs  the same waiting for a tap in the number mission
//   memoryMissionsMB   WebAssembly memory plus the script heap in use after four missions
//   memoryFirstMB / memoryTenthMB   the same after the first and the tenth mission
//   BENCH_WEB_MISSIONS=N plays N missions (10) for the memory figures.
import { readFileSync, readdirSync } from 'node:fs';
import { createConnection, createServer } from 'node:net';
import { launchChromium, until } from '../tests/web/lib/harness.mjs';
import {
  gameRuns, lobbyTakesTaps, missionButtons, offlineCopyInstalled, openGame, playQuizToEnd, pointerTap, quiz,
  startGameServers, touchToReturn, waitForLobby,
} from '../tests/web/lib/game.mjs';

const measureSeconds = 5;
const missions = Number(process.env.BENCH_WEB_MISSIONS || 10);

// A loopback relay in front of the page's server that counts what it sends.
async function countingRelay(port) {
  const relay = { bytes: 0 };
  const server = createServer((client) => {
    const upstream = createConnection(port, '127.0.0.1');
    client.pipe(upstream);
    upstream.on('data', (chunk) => (relay.bytes += chunk.length));
    upstream.pipe(client);
    const close = () => (client.destroy(), upstream.destroy());
    client.on('error', close);
    upstream.on('error', close);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  relay.port = server.address().port;
  relay.close = () => server.close();
  return relay;
}

// CPU seconds of the browser: every process below the children of this one
// that are Chromium (its renderer and GPU processes among them), not the servers.
function browserCpuSeconds() {
  const children = new Map();
  const own = new Map();
  const names = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(') ') + 2).split(' ');
      const pid = Number(name);
      names.set(pid, stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')));
      own.set(pid, (Number(fields[11]) + Number(fields[12])) / 100);  // utime + stime in clock ticks
      if (!children.has(Number(fields[1]))) children.set(Number(fields[1]), []);
      children.get(Number(fields[1])).push(pid);
    } catch {}  // a process that ended meanwhile
  }
  let total = 0;
  const pending = (children.get(process.pid) || []).filter((pid) => /chrom/i.test(names.get(pid)));
  while (pending.length) {
    const pid = pending.pop();
    total += own.get(pid) || 0;
    pending.push(...(children.get(pid) || []));
  }
  return total;
}

async function frameCpuMs(tab) {
  await tab.evaluate(() => {
    window.benchFrames = 0;
    const count = () => (++window.benchFrames, requestAnimationFrame(count));
    requestAnimationFrame(count);
  });
  await tab.waitForTimeout(500);
  const framesFrom = await tab.evaluate(() => window.benchFrames);
  const cpuFrom = browserCpuSeconds();
  await tab.waitForTimeout(measureSeconds * 1000);
  const frames = (await tab.evaluate(() => window.benchFrames)) - framesFrom;
  return ((browserCpuSeconds() - cpuFrom) * 1000) / frames;
}

// The module's memory (emscripten's wasmMemory) and the script heap in use
// after a full collection.
async function pageMemoryMB(tab) {
  const bytes = await tab.evaluate(() => {
    window.gc();
    return wasmMemory.buffer.byteLength + performance.memory.usedJSHeapSize;
  });
  return bytes / 1e6;
}

async function playMission(tab, number) {
  await pointerTap(tab, missionButtons[number]);
  await until('the mission quiz', async () => (await quiz(tab)).kind !== null, { timeout: 60000 });
  await playQuizToEnd(tab);
  await touchToReturn(tab);
}

const servers = await startGameServers();
const relay = await countingRelay(servers.page.port);
const browser = await launchChromium(['--enable-precise-memory-info', '--js-flags=--expose-gc']);
const figures = {};
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const tab = await context.newPage();
  const started = Date.now();
  await openGame(tab, `http://127.0.0.1:${relay.port}/?backend=backend.json&lang=10&seed=3`);
  await until('the lobby taking taps', () => lobbyTakesTaps(tab), { timeout: 120000, every: 20 });
  figures.lobbySeconds = (Date.now() - started) / 1000;
  figures.transferBytes = relay.bytes;
  await waitForLobby(tab);
  // The offline copy installs once the lobby is up; its hashing is not a frame's work.
  await offlineCopyInstalled(tab);
  await tab.waitForTimeout(1000);
  figures.lobbyFrameCpuMs = await frameCpuMs(tab);

  await pointerTap(tab, missionButtons[2]);
  await until('the number quiz taking taps', async () => (await quiz(tab)).accepting, { timeout: 60000 });
  figures.missionFrameCpuMs = await frameCpuMs(tab);
  await tab.reload();  // the memory figures start from a fresh page
  await gameRuns(tab);
  await waitForLobby(tab, 120000);
  for (let played = 1; played <= missions; ++played) {
    console.error(`bench web: mission ${played} of ${missions}`);
    await playMission(tab, (played - 1) % 4);
    if (played === 1) figures.memoryFirstMB = await pageMemoryMB(tab);
    if (played === 4) figures.memoryMissionsMB = await pageMemoryMB(tab);
    if (played === 10) figures.memoryTenthMB = await pageMemoryMB(tab);
  }
} finally {
  await browser.close();
  relay.close();
  await servers.stop();
}
console.log(JSON.stringify(figures));
