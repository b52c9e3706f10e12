#!/usr/bin/env bash
# Installs what `cmake --workflow --preset web` needs and the machine lacks:
# Debian's emscripten and chromium (and a font for the screenshots), then
# puppeteer-core at the version package-lock.json pins. puppeteer-core brings
# no browser; the test drives the Debian chromium (CHROMIUM=path overrides).
set -euo pipefail
cd "$(dirname "$0")"

packages=()
command -v emcc >/dev/null || packages+=(emscripten)
[ -d /usr/share/nodejs/acorn ] || packages+=(node-acorn)  # emscripten's JS optimizer
if [ -z "${CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
    packages+=(chromium)
fi
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
[ -e /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || packages+=(fonts-dejavu-core)

if [ ${#packages[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "web/setup.sh: installing ${packages[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${packages[@]}"
fi

# npm ci only when the installed tree is not the locked one.
if ! cmp -s package-lock.json node_modules/.installed-lock 2>/dev/null; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund
    cp package-lock.json node_modules/.installed-lock
fi
