// The web build of the game in Debian's Chromium, against the loopback
// servers: what a child meets, through the real pointer and keys, with the
// automation only reading where things are.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchChromium, until } from './lib/harness.mjs';
import {
  gameRuns, missionButtons, nativeScript, openGame, pictureStats, playQuizToEnd, pointerTap, quiz, startGameServers,
  offlineCopyInstalled, state, touchToReturn, waitForLobby,
} from './lib/game.mjs';

const english = '&lang=10';
const cloud = 'Canvas/Image_Background/Clouds_1/Rect_CloudLane/cloud_0';
const musicSwitch = 'Canvas/Panel_Popup_Setting/Image_Card/Toggle_BGM';
let servers;
let browser;

before(async () => {
  servers = await startGameServers();
  browser = await launchChromium();
});
after(async () => {
  await browser?.close();
  await servers?.stop();
});

// A fresh visitor: new storage, a landscape screen.
async function freshTab() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const tab = await context.newPage();
  return { context, tab };
}

test('the page reaches the lobby and its canvas shows the lobby', { timeout: 120000 }, async () => {
  const { context, tab } = await freshTab();
  await openGame(tab, servers.address(english));
  await waitForLobby(tab);
  const shown = await pictureStats(tab, await tab.locator('canvas').screenshot());
  assert.ok(shown.colours > 200, `a drawn scene has many colours, not ${shown.colours}`);
  assert.ok(shown.commonest < 0.5, `no colour fills half the canvas (${shown.commonest})`);

  const folder = mkdtempSync(join(tmpdir(), 'pimo-native-lobby-'));
  nativeScript(['wait 12', `screenshot ${folder}/lobby.png`], ['--lang', '10']);
  const native = await pictureStats(tab, readFileSync(join(folder, 'lobby.png')));
  rmSync(folder, { recursive: true, force: true });
  let difference = 0;
  shown.thumbnail.forEach((value, i) => (difference += i % 4 === 3 ? 0 : Math.abs(value - native.thumbnail[i])));
  difference /= (shown.thumbnail.length * 3) / 4;
  assert.ok(difference < 24, `the page's lobby looks like the native one (mean difference ${difference.toFixed(1)})`);
  await context.close();
});

test('a pointer tap on a mission card starts that mission', { timeout: 120000 }, async () => {
  const { context, tab } = await freshTab();
  await openGame(tab, servers.address(english));
  await waitForLobby(tab);
  await pointerTap(tab, missionButtons[3]);
  const started = await until('the mission quiz', async () => (await quiz(tab)).kind, { timeout: 60000 });
  assert.equal(started, 'WORDEASY');
  await context.close();
});

test('the number mission plays to its end by pointer taps and the lobby comes back', { timeout: 600000 }, async () => {
  const { context, tab } = await freshTab();
  await openGame(tab, servers.address(`${english}&seed=7`));
  await waitForLobby(tab);
  await pointerTap(tab, missionButtons[2]);
  await until('the number quiz', async () => (await quiz(tab)).kind === 'NUMBER', { timeout: 60000 });
  const { remaining } = await quiz(tab);
  assert.equal(remaining, 10, 'one to ten');
  const taps = await playQuizToEnd(tab);
  assert.ok(taps >= remaining);

  await touchToReturn(tab);
  assert.equal((await quiz(tab)).kind, null);
  await context.close();
});

test('a changed setting survives a reload', { timeout: 180000 }, async () => {
  const { context, tab } = await freshTab();
  await openGame(tab, servers.address(english));
  await waitForLobby(tab);
  // The switch shows the stored setting once the popup opens.
  const musicOn = async () => (await state(tab, `${musicSwitch}/Switch_On`)).active;
  const openSettings = async () => {
    await pointerTap(tab, 'Canvas/Lobby/Button_Setting');
    await until('the settings popup', async () => (await state(tab, musicSwitch)).alpha >= 0.99);
  };
  await openSettings();
  const before = await musicOn();
  await pointerTap(tab, musicSwitch);
  await until('the switch flipped', async () => (await musicOn()) !== before);
  await tab.waitForTimeout(2000);  // a save may take its moment; one cut short keeps the old setting whole

  await tab.reload();
  await gameRuns(tab);
  await waitForLobby(tab);
  await openSettings();
  assert.equal(await musicOn(), !before, 'the music switch as it was left');
  await context.close();
});

test('after the first load the page plays offline', { timeout: 240000 }, async () => {
  const { context, tab } = await freshTab();
  await openGame(tab, servers.address(english));
  await waitForLobby(tab);
  await offlineCopyInstalled(tab);
  await context.setOffline(true);
  await tab.reload();
  await gameRuns(tab);
  await waitForLobby(tab);
  await pointerTap(tab, missionButtons[0]);
  const started = await until('the match quiz offline', async () => (await quiz(tab)).kind, { timeout: 60000 });
  assert.equal(started, 'MATCH', "the mission's resources come from the offline copy");
  await context.close();
});

// Headless Chromium keeps every page visible, whatever tab is in front, so
// the page is told it is hidden as the browser tells it: the document's
// visibility and its change event. The browser would also stop drawing
// frames; here they go on, so the game must stop its clock by itself.
function setHidden(tab, hidden) {
  return tab.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page stops the clock and picks up where it was', { timeout: 120000 }, async () => {
  const { context, tab } = await freshTab();
  await openGame(tab, servers.address(english));
  await waitForLobby(tab);
  const cloudX = async () => (await state(tab, cloud)).position[0];
  await setHidden(tab, true);
  const hiddenFrom = await cloudX();
  await tab.waitForTimeout(2000);
  assert.equal(await cloudX(), hiddenFrom, 'the clouds stand still while hidden');

  await setHidden(tab, false);
  const shownFrom = await cloudX();
  assert.ok(Math.abs(shownFrom - hiddenFrom) < 10, 'no jump for the time it was hidden');
  await until('the clouds drifting again', async () => Math.abs((await cloudX()) - shownFrom) > 1, { timeout: 5000 });
  await context.close();
});

test('Escape asks the quit question, and the page stays', { timeout: 120000 }, async () => {
  const quitText = nativeScript(['wait 12', 'back', 'wait 1', 'state Canvas/MessageBox/Image_Card/Text_Message'], [
    '--lang', '10',
  ]).at(-1).text;
  const { context, tab } = await freshTab();
  await openGame(tab, servers.address(english));
  await waitForLobby(tab);
  const address = tab.url();
  await tab.keyboard.press('Escape');
  await until('the quit question', async () => (await state(tab, 'Canvas/MessageBox')).alpha >= 0.99);
  assert.equal((await state(tab, 'Canvas/MessageBox/Image_Card/Text_Message')).text, quitText);
  assert.equal(tab.url(), address);
  await context.close();
});
