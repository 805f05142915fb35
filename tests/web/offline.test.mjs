// The offline copy in a real Chromium: after the first visit the page and
// a file it has never loaded come from the service worker with no network;
// a new build takes over whole, and a server caught between two builds
// never leaves a mix.
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchChromium, packagePage, repository, servePage, until } from './lib/harness.mjs';

const folder = mkdtempSync(join(tmpdir(), 'pimo-offline-'));
const page = join(folder, 'page');
let server;
let browser;

// The fixture as build NAME: the page and its lazily loaded part say NAME.
function writeBuild(name) {
  cpSync(join(repository, 'tests/web/fixture'), page, { recursive: true });
  for (const file of ['index.html', 'data/part.txt'])
    writeFileSync(join(page, file), readFileSync(join(page, file), 'utf8').replace('BUILD', name));
  packagePage(page);
}

before(async () => {
  writeBuild('v1');
  server = await servePage(page);
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await server?.stop();
  rmSync(folder, { recursive: true, force: true });
});

async function shown(tab) {
  return { shell: await tab.textContent('#shell'), part: await tab.evaluate(() => window.loadPart()) };
}
const activeWorker = (tab) =>
  tab.evaluate(async () => (await navigator.serviceWorker.ready).active.scriptURL);
// A page the service worker serves: the first visit's page is not one.
async function controlledPage(context) {
  const tab = await context.newPage();
  await tab.goto(server.url);
  await activeWorker(tab);
  await tab.reload();
  assert.ok(await tab.evaluate(() => Boolean(navigator.serviceWorker.controller)));
  return tab;
}
// Asks for the newest worker and waits until it has installed or failed.
const updateOutcome = (tab) =>
  tab.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    const worker = registration.installing;
    if (worker && worker.state === 'installing')
      await new Promise((resolve) => worker.addEventListener('statechange', resolve));
    return registration.waiting ? 'waiting' : 'none waiting';
  });
const cacheNames = (tab) => tab.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('pimo-')));

test('after one visit the page and every file come with no network', async () => {
  const context = await browser.newContext();
  const tab = await context.newPage();
  await tab.goto(server.url + '?backend=backend.json');
  assert.equal(await tab.textContent('#shell'), 'v1');
  await activeWorker(tab);
  const manifest = await tab.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  assert.equal(manifest.icons.length, 2);

  await context.setOffline(true);
  await tab.reload();
  assert.deepEqual(await shown(tab), { shell: 'v1', part: 'v1' }, 'the part was never loaded online');
  const icon = await tab.evaluate(async () => (await fetch('icons/icon-192.png')).headers.get('content-type'));
  assert.equal(icon, 'image/png');
  const ranges = await tab.evaluate(async () => {
    const part = async (range) => {
      const response = await fetch('data/part.txt', { headers: { range } });
      return [response.status, await response.text()];
    };
    return [await part('bytes=0-0'), await part('bytes=-2'), await part('bytes=99-')];
  });
  assert.deepEqual(ranges, [[206, 'v'], [206, '1\n'], [416, '']], 'a media element gets its byte ranges offline');
  await context.close();
});

test('a new build replaces the cached one as a whole, once the old page is closed', async () => {
  const context = await browser.newContext();
  const old = await controlledPage(context);
  assert.equal((await cacheNames(old)).length, 1);

  writeBuild('v2');
  assert.equal(await updateOutcome(old), 'waiting');
  assert.deepEqual(await shown(old), { shell: 'v1', part: 'v1' }, 'an open page keeps its build');
  await old.close();

  const fresh = await context.newPage();
  await until('the new build active', async () => {
    await fresh.goto(server.url);
    return (await fresh.textContent('#shell')) === 'v2';
  });
  await context.setOffline(true);
  await fresh.reload();
  assert.deepEqual(await shown(fresh), { shell: 'v2', part: 'v2' });
  assert.equal((await cacheNames(fresh)).length, 1, 'the old build is dropped');
  await context.close();
});

test('a server caught between two builds leaves the installed one whole', async () => {
  writeBuild('v3');
  const context = await browser.newContext();
  const tab = await controlledPage(context);
  writeBuild('v4');
  writeFileSync(join(page, 'data/part.txt'), 'v5\n');  // changed after v4's file list was made
  assert.equal(await updateOutcome(tab), 'none waiting', 'a build whose files do not match its list does not install');
  await tab.close();

  await context.setOffline(true);
  const offline = await context.newPage();
  await offline.goto(server.url);
  assert.deepEqual(await shown(offline), { shell: 'v3', part: 'v3' });
  assert.equal((await cacheNames(offline)).length, 1);
  await context.close();
});
