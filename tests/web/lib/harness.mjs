// What the browser tests share: the loopback servers as child processes,
// and Debian's Chromium driven by Playwright.
import { spawn, spawnSync } from 'node:child_process';
import { accessSync, constants, existsSync } from 'node:fs';
import { delimiter, join } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

export const repository = new URL('../../..', import.meta.url).pathname.replace(/\/$/, '');

// PIMO_CHROMIUM, else chromium on PATH; never a browser of Playwright's own.
export function chromiumPath() {
  if (process.env.PIMO_CHROMIUM) return process.env.PIMO_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(folder, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (bash tools/install-deps.sh tests/web/packages.txt), or set PIMO_CHROMIUM');
}

export const chromiumFlags = [
  '--use-gl=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

export function launchChromium(extraFlags = []) {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: [...chromiumFlags, ...extraFlags] });
}

// Starts a server that prints its port as the first line of its output.
export async function startServer(command, args) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (chunk) => (errors += chunk));
  const lines = createInterface({ input: child.stdout });
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`${command} printed no port: ${errors}`)), 15000);
    lines.once('line', (line) => (clearTimeout(timer), resolve(Number(line))));
    child.once('exit', (code) => (clearTimeout(timer), reject(new Error(`${command} exited (${code}): ${errors}`))));
  });
  const stop = () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
  return { port, url: `http://127.0.0.1:${port}/`, stop };
}

export function servePage(root, extra = []) {
  return startServer(process.execPath, [join(repository, 'tools/web/serve.mjs'), '--root', root, ...extra]);
}

// The native build's backend server (tools/test.sh builds it into build/ci).
export function backendServerPath() {
  const path = process.env.PIMO_BACKEND_SERVER || join(repository, 'build/ci/backend-server');
  if (!existsSync(path)) throw new Error(`${path} is missing: build the backend-server target (or set PIMO_BACKEND_SERVER)`);
  return path;
}

export function packagePage(folder) {
  const run = spawnSync('bash', [join(repository, 'tools/web/package-page.sh'), folder], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`package-page failed: ${run.stderr}`);
  return run.stdout;
}

export async function until(what, check, { timeout = 30000, every = 100 } = {}) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, every));
  }
}
