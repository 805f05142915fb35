#!/usr/bin/env bash
# Fails when a source file includes a folder above its own layer:
#   engine/                          engine only
#   content/                         + content
#   dialogs/                         + dialogs
#   online/                          + online
#   quiz/                            + quiz
#   flow/                            + flow
#   scene/                           + scene
#   app/                             + app
# The singleton bases live in flow/ but sit under the whole game, content
# included, so every game layer may include them.
# usage: tools/include-lint.sh [SOURCE_ROOT]   (default: the repository)
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

allowed() {
    case "$1" in
        engine) echo "engine" ;;
        content) echo "engine content" ;;
        dialogs) echo "engine content dialogs" ;;
        online) echo "engine content dialogs online" ;;
        quiz) echo "engine content dialogs online quiz" ;;
        flow) echo "engine content dialogs online quiz flow" ;;
        scene) echo "engine content dialogs online quiz flow scene" ;;
        app) echo "engine content dialogs online quiz flow scene app" ;;
    esac
}

exceptions="flow/Singleton.h flow/MonoSingleton.h"
faults=0
for layer in engine content dialogs online quiz flow scene app; do
    [ -d "$layer" ] || continue
    permitted=" $(allowed "$layer") "
    while IFS=: read -r file line include; do
        target="${include#*\"}"
        target="${target%%\"*}"
        top="${target%%/*}"
        [ "$top" = "$target" ] && continue  # not a project path
        [[ "$layer" != engine && " $exceptions " == *" $target "* ]] && continue
        if [[ "$permitted" != *" $top "* ]]; then
            echo "$file:$line: $layer/ may not include $target"
            faults=$((faults + 1))
        fi
    done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$layer" || true)
done

if [ "$faults" -gt 0 ]; then
    echo "include-lint: $faults upward include(s)" >&2
    exit 1
fi
echo "include-lint: every include points down"
