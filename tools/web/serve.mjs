// A small web server for the built page on loopback, for playing and for
// the browser tests. The first line of standard output is the port.
//   node serve.mjs --root FOLDER [--port N] [--fallback-port] [--backend-config FILE]
// --port 0 (the default) picks a free port; with --fallback-port a port in
// use is replaced by a free one. --backend-config serves FILE as
// /backend.json, the settings the page's ?backend=backend.json names.
//
// Every answer may be stored but is checked again each time (no-cache with
// an ETag): file names carry no version, and the service worker keeps the
// offline copy. Text and the module go out compressed (brotli or gzip).
import { createHash } from 'node:crypto';
import { readFileSync, realpathSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, sep } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css; charset=utf-8',
  '.csv': 'text/csv; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.jpeg': 'image/jpeg',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
  '.mp3': 'audio/mpeg',
  '.webm': 'video/webm',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
  '.data': 'application/octet-stream',
};
// Pictures, sounds and videos are compressed already.
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.json', '.webmanifest', '.css', '.csv', '.txt',
  '.svg', '.ttf', '.otf', '.data', '.atlas', '.skel', '']);

function parseArguments(argv) {
  const options = { port: 0, fallbackPort: false };
  for (let i = 0; i < argv.length; ++i) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    switch (argv[i]) {
      case '--root': options.root = value(); break;
      case '--backend-config': options.backendConfig = value(); break;
      case '--fallback-port': options.fallbackPort = true; break;
      case '--port': {
        const text = value();
        options.port = Number(text);
        if (!/^\d+$/.test(text) || options.port > 65535) throw new Error(`--port takes 0..65535, not "${text}"`);
        break;
      }
      default: throw new Error(`unknown option "${argv[i]}"`);
    }
  }
  if (!options.root) throw new Error('--root FOLDER is needed');
  return options;
}

// The file a request path names inside the root, or null: no way out of the
// folder (dot segments, encoded separators, links that lead elsewhere).
function fileFor(root, pathname) {
  let path;
  try {
    path = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (path.includes('\0') || path.includes('\\')) return null;
  const segments = path.split('/').filter((segment) => segment !== '');
  if (segments.some((segment) => segment === '..' || segment === '.')) return null;
  if (path.endsWith('/')) segments.push('index.html');
  try {
    const real = realpathSync(join(root, ...segments));
    return real.startsWith(root + sep) && statSync(real).isFile() ? real : null;
  } catch {
    return null;
  }
}

// Compressed bodies are made once per file version.
const compressed = new Map();
function encoded(file, tag, encoding) {
  const key = `${file}|${tag}|${encoding}`;
  if (!compressed.has(key)) {
    const bytes = readFileSync(file);
    compressed.set(key, encoding === 'br'
      ? brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 9, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } })
      : gzipSync(bytes, { level: 9 }));
  }
  return compressed.get(key);
}

function pickEncoding(request, extension) {
  if (!compressible.has(extension)) return null;
  const accepted = (request.headers['accept-encoding'] || '').split(',').map((part) => part.trim().split(';')[0]);
  if (accepted.includes('br')) return 'br';
  return accepted.includes('gzip') ? 'gzip' : null;
}

// One byte range (bytes=A-B, A-, -N) of an uncompressed file, or null for the whole.
function byteRange(header, size) {
  const match = /^bytes=(\d*)-(\d*)$/.exec(header || '');
  if (!match || (match[1] === '' && match[2] === '')) return null;
  const start = match[1] === '' ? Math.max(0, size - Number(match[2])) : Number(match[1]);
  const end = match[1] === '' || match[2] === '' ? size - 1 : Math.min(Number(match[2]), size - 1);
  return { start, end };
}

function answer(root, backendConfig, request, response) {
  const url = new URL(request.url, 'http://localhost');
  const headers = {
    'X-Content-Type-Options': 'nosniff',
    // The page isolated from other origins: precise timers and shared memory for the module.
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cross-Origin-Resource-Policy': 'same-origin',
  };
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { ...headers, Allow: 'GET, HEAD' }).end();
    return;
  }
  const file = url.pathname === '/backend.json' && backendConfig ? backendConfig : fileFor(root, url.pathname);
  if (!file) {
    response.writeHead(404, { ...headers, 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
    return;
  }
  const stat = statSync(file);
  const extension = extname(file).toLowerCase();
  const tag = `"${createHash('sha1').update(`${stat.size}-${stat.mtimeMs}-${file}`).digest('hex').slice(0, 20)}"`;
  headers['Content-Type'] = types[extension] || 'application/octet-stream';
  // The backend's settings change with every run of the servers.
  headers['Cache-Control'] = file === backendConfig ? 'no-store' : 'no-cache';
  headers.ETag = tag;
  headers.Vary = 'Accept-Encoding';
  if (request.headers['if-none-match'] === tag) {
    response.writeHead(304, headers).end();
    return;
  }
  const encoding = pickEncoding(request, extension);
  let body;
  let status = 200;
  if (encoding) {
    body = encoded(file, tag, encoding);
    headers['Content-Encoding'] = encoding;
  } else {
    headers['Accept-Ranges'] = 'bytes';
    const range = byteRange(request.headers.range, stat.size);
    body = readFileSync(file);
    if (range && (range.start > range.end || range.start >= stat.size)) {
      response.writeHead(416, { ...headers, 'Content-Range': `bytes */${stat.size}` }).end();
      return;
    }
    if (range) {
      status = 206;
      headers['Content-Range'] = `bytes ${range.start}-${range.end}/${stat.size}`;
      body = body.subarray(range.start, range.end + 1);
    }
  }
  headers['Content-Length'] = body.length;
  response.writeHead(status, headers);
  response.end(request.method === 'HEAD' ? undefined : body);
}

let options;
try {
  options = parseArguments(process.argv.slice(2));
  options.root = realpathSync(options.root);
  if (options.backendConfig) options.backendConfig = realpathSync(options.backendConfig);
} catch (error) {
  console.error(`serve: ${error.message}`);
  process.exit(2);
}
const server = createServer((request, response) => {
  try {
    answer(options.root, options.backendConfig, request, response);
  } catch (error) {
    console.error(`serve: ${request.url}: ${error.message}`);
    if (!response.headersSent) response.writeHead(500).end();
  }
});
server.on('error', (error) => {
  if (error.code === 'EADDRINUSE' && options.fallbackPort && options.port !== 0) {
    console.error(`serve: port ${options.port} is in use; taking a free one`);
    options.port = 0;
    server.listen(0, '127.0.0.1');
    return;
  }
  console.error(`serve: ${error.message}`);
  process.exit(1);
});
server.listen(options.port, '127.0.0.1', () => {
  const { port } = server.address();
  console.log(port);
  console.error(`serve: ${options.root} on http://127.0.0.1:${port}/`);
});
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => process.exit(0));
