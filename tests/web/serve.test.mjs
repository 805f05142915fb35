// The page's web server, as a browser meets it: types, compression,
// revalidation, byte ranges, and no way out of its folder.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { brotliDecompressSync } from 'node:zlib';
import { servePage } from './lib/harness.mjs';

const folder = mkdtempSync(join(tmpdir(), 'pimo-serve-'));
const page = join(folder, 'page');
const module = Buffer.alloc(64 * 1024, 'wasm module ');
const picture = Buffer.from('89504e470d0a1a0a' + '00'.repeat(200), 'hex');
let server;

before(async () => {
  mkdirSync(join(page, 'Audio'), { recursive: true });
  writeFileSync(join(page, 'index.html'), '<!doctype html><title>t</title>');
  writeFileSync(join(page, 'pimo.wasm'), module);
  writeFileSync(join(page, 'picture.png'), picture);
  writeFileSync(join(page, 'Audio', 'clip.ogg'), Buffer.alloc(1000, 7));
  writeFileSync(join(folder, 'secret.txt'), 'outside the page');
  writeFileSync(join(folder, 'backend.json'), '{"configUrl": "http://127.0.0.1:1"}');
  symlinkSync(join(folder, 'secret.txt'), join(page, 'link.txt'));
  server = await servePage(page, ['--backend-config', join(folder, 'backend.json')]);
});
after(async () => {
  await server.stop();
  rmSync(folder, { recursive: true, force: true });
});

function get(path, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const sent = request({ host: '127.0.0.1', port: server.port, path, method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    sent.on('error', reject);
    sent.end();
  });
}

const answers = [
  { path: '/', status: 200, type: 'text/html; charset=utf-8' },
  { path: '/?backend=backend.json&lang=23', status: 200, type: 'text/html; charset=utf-8' },
  { path: '/pimo.wasm', status: 200, type: 'application/wasm' },
  { path: '/picture.png', status: 200, type: 'image/png' },
  { path: '/Audio/clip.ogg', status: 200, type: 'audio/ogg' },
  { path: '/backend.json', status: 200, type: 'application/json', cache: 'no-store' },
  { path: '/missing.js', status: 404 },
  { path: '/../secret.txt', status: 404 },
  { path: '/%2e%2e/secret.txt', status: 404 },
  { path: '/Audio/..%2f..%2fsecret.txt', status: 404 },
  { path: '/Audio%5c..%5c..%5csecret.txt', status: 404 },
  { path: '/index.html%00.png', status: 404 },
  { path: '/%E0%A4%A', status: 404 },
  { path: '/link.txt', status: 404 },
  { path: '/Audio', status: 404 },
];

for (const expected of answers) {
  test(`GET ${expected.path} answers ${expected.status}`, async () => {
    const answer = await get(expected.path);
    assert.equal(answer.status, expected.status);
    assert.equal(answer.headers['x-content-type-options'], 'nosniff');
    if (expected.status !== 200) {
      assert.ok(!answer.body.includes('outside the page'));
      return;
    }
    assert.equal(answer.headers['content-type'], expected.type);
    assert.equal(answer.headers['cache-control'], expected.cache || 'no-cache');
    assert.equal(answer.headers['cross-origin-embedder-policy'], 'require-corp');
  });
}

test('the module and texts go out compressed, pictures and sounds as they are', async () => {
  const wasm = await get('/pimo.wasm', { 'accept-encoding': 'gzip, deflate, br' });
  assert.equal(wasm.headers['content-encoding'], 'br');
  assert.ok(wasm.body.length < module.length / 10);
  assert.deepEqual(brotliDecompressSync(wasm.body), module);
  const gzipOnly = await get('/pimo.wasm', { 'accept-encoding': 'gzip' });
  assert.equal(gzipOnly.headers['content-encoding'], 'gzip');
  const png = await get('/picture.png', { 'accept-encoding': 'br' });
  assert.equal(png.headers['content-encoding'], undefined);
  assert.deepEqual(png.body, picture);
  const plain = await get('/pimo.wasm');
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.deepEqual(plain.body, module);
});

test('a copy the browser holds is confirmed with 304 until the file changes', async () => {
  const first = await get('/picture.png');
  assert.ok(first.headers.etag);
  const again = await get('/picture.png', { 'if-none-match': first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  writeFileSync(join(page, 'picture.png'), Buffer.concat([picture, Buffer.from([1])]));
  const changed = await get('/picture.png', { 'if-none-match': first.headers.etag });
  assert.equal(changed.status, 200);
  assert.equal(changed.body.length, picture.length + 1);
});

const ranges = [
  { range: 'bytes=0-9', status: 206, content: 'bytes 0-9/1000', length: 10 },
  { range: 'bytes=990-', status: 206, content: 'bytes 990-999/1000', length: 10 },
  { range: 'bytes=-100', status: 206, content: 'bytes 900-999/1000', length: 100 },
  { range: 'bytes=500-5000', status: 206, content: 'bytes 500-999/1000', length: 500 },
  { range: 'bytes=1000-', status: 416, content: 'bytes */1000', length: 0 },
  { range: 'bytes=9-3', status: 416, content: 'bytes */1000', length: 0 },
  { range: 'bytes=0-1,5-6', status: 200, length: 1000 },
  { range: 'pages=1', status: 200, length: 1000 },
];
for (const expected of ranges) {
  test(`a media element's range ${expected.range} answers ${expected.status}`, async () => {
    const answer = await get('/Audio/clip.ogg', { range: expected.range });
    assert.equal(answer.status, expected.status);
    assert.equal(answer.headers['content-range'], expected.content);
    assert.equal(answer.body.length, expected.length);
  });
}

test('only GET and HEAD are served', async () => {
  const head = await get('/pimo.wasm', {}, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0);
  assert.equal(Number(head.headers['content-length']), module.length);
  for (const method of ['POST', 'PUT', 'DELETE']) assert.equal((await get('/index.html', {}, method)).status, 405);
});
