#!/usr/bin/env bash
# The browser tests: installs Debian's Chromium and the pinned playwright-core
# (npm ci against the lock file), builds the page (tools/web.sh, with the
# cached libraries) and runs tests/web/*.test.mjs with node's test runner
# against the loopback servers. The game's tests use build/ci's pimo and
# backend-server beside the page.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/install-deps.sh tests/web/packages.txt tools/web/packages.txt
tests=(serve.test.mjs offline.test.mjs)
if [ -f tools/web.sh ]; then
  bash tools/web.sh
  tests+=(game.test.mjs)
else
  echo "no tools/web.sh in this checkout: the game's own browser tests need the web build"
fi
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
cd tests/web
node --test --test-concurrency=1 "${tests[@]}"
