// Writes the manifest and the service worker of a built page, and links
// them from its index.html. The service worker carries the list of the
// build's files with their SHA-256 and a version key made from all of them,
// so any changed file makes a new version.
//   node package-page.mjs FOLDER
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';

const page = process.argv[2];
const here = new URL('.', import.meta.url).pathname;
const workerSource = readFileSync(join(here, 'sw.js'), 'utf8');
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

const manifest = {
  name: 'PimoLetters',
  short_name: 'PimoLetters',
  description: 'Letters, words and numbers to play with PIMO, NUVA, KOBI and DALU',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'landscape',
  background_color: '#7FD3FF',
  theme_color: '#7FD3FF',
  icons: [192, 512].map((size) => ({
    src: `icons/icon-${size}.png`,
    sizes: `${size}x${size}`,
    type: 'image/png',
    purpose: 'any maskable',  // drawn full bleed, with the picture inside the safe circle
  })),
};
writeFileSync(join(page, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');
writeFileSync(join(page, 'register-sw.js'), readFileSync(join(here, 'register-sw.js')));

const links = [
  '<link rel="manifest" href="manifest.webmanifest">',
  '<link rel="icon" href="icons/icon-192.png">',
  '<meta name="theme-color" content="#7FD3FF">',
  '<script src="register-sw.js" defer></script>',
];
const indexPath = join(page, 'index.html');
let index = readFileSync(indexPath, 'utf8');
const missing = links.filter((link) => !index.includes(link));
if (missing.length) {
  if (!index.includes('</head>')) throw new Error(`${indexPath} has no </head> to link the manifest from`);
  index = index.replace('</head>', missing.join('\n') + '\n</head>');
  writeFileSync(indexPath, index);
}

// Every file the page may load, in a stable order; the worker itself is
// fetched by the browser's own update check, never from its cache.
function filesUnder(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.name.startsWith('.')) return [];
    if (entry.isDirectory()) return filesUnder(path);
    return entry.isFile() ? [relative(page, path).split(sep).join('/')] : [];
  });
}
let bytes = 0;
const files = filesUnder(page)
  .filter((path) => path !== 'sw.js')
  .sort()
  .map((path) => {
    const content = readFileSync(join(page, path));
    bytes += content.length;
    return { path, sha256: sha256(content) };
  });
const version = sha256(files.map((file) => `${file.sha256}  ${file.path}\n`).join('') + sha256(workerSource)).slice(0, 16);
writeFileSync(join(page, 'sw.js'), `const build = ${JSON.stringify({ version, files })};\n\n${workerSource}`);
console.log(`package-page: build ${version}, ${files.length} files (${(bytes / 1e6).toFixed(1)} MB) for offline play`);
