#!/usr/bin/env bash
# Makes a built page installable and playable offline: writes into the page's
# folder the web app manifest, its icons (drawn from art/app-icon.svg), the
# service worker with the build's file list and version, and links them from
# index.html. Run last, on the finished folder (tools/web.sh does).
#   tools/web/package-page.sh [FOLDER]     FOLDER defaults to build/web
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
page="${1:-build/web}"
[ -f "$page/index.html" ] || { echo "package-page: $page/index.html is missing: build the page first" >&2; exit 1; }
bash "$root/tools/install-deps.sh" "$root/tools/web/packages.txt"

mkdir -p "$page/icons"
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" "$root/art/app-icon.svg" -o "$page/icons/icon-$size.png"
done
node "$root/tools/web/package-page.mjs" "$page"
