#!/usr/bin/env bash
# Installs what the presets and runners need beyond a C++20 compiler and
# CMake, one group a flag. The build itself installs nothing: configure and
# the runners name the group that provides a missing tool and stop (or skip,
# where the tool is optional).
#
#   ./setup.sh [--dry-run] GROUP...
#
#   --tests     GoogleTest and Python 3 for the test suite, groff and man-db
#               for the manual-page checks
#   --coverage  gcovr, for the coverage report
#   --package   lintian for the package test, dpkg-dev for Debian's build flags
#   --bench     gnuplot, for the benchmark plots
#   --fuzz      clang and its libFuzzer runtime
#   --web       emscripten, node, npm, chromium and a font, then the browser
#               test's node modules (npm ci in web/, puppeteer-core as
#               web/package-lock.json pins it; it downloads no browser)
#   --all       every group
#   --dry-run   say what is missing and install nothing
#
# Packages come from Debian's archive through apt-get (as root, or through
# sudo); only what is missing is installed. Exit status 0 when every group
# named is complete, 1 when an installation failed, 2 for a usage error.
set -euo pipefail
# The script's folder, without dirname, so that --dry-run needs no tool at all.
here=${BASH_SOURCE[0]%/*}
[ "$here" != "${BASH_SOURCE[0]}" ] || here=.
cd "$here"

usage() {
    sed -n '2,/^set -e/{/^#/s/^# \{0,1\}//p}' "$0"
}

groups=()
dry_run=0
for arg in "$@"; do
    case $arg in
        --tests | --coverage | --package | --bench | --fuzz | --web) groups+=("${arg#--}") ;;
        --all) groups+=(tests coverage package bench fuzz web) ;;
        --dry-run) dry_run=1 ;;
        --help)
            usage
            exit 0
            ;;
        *)
            echo "setup.sh: unknown argument '$arg' (try --help)" >&2
            exit 2
            ;;
    esac
done
if [ ${#groups[@]} -eq 0 ]; then
    echo "setup.sh: name at least one group (try --help)" >&2
    exit 2
fi

has() { command -v "$1" >/dev/null 2>&1; }
wants() {
    local group
    for group in "${groups[@]}"; do
        [ "$group" = "$1" ] && return 0
    done
    return 1
}

packages=()
need() { packages+=("$@"); }

if wants tests; then
    [ -e /usr/include/gtest/gtest.h ] || need libgtest-dev
    has python3 || need python3
    has groff || need groff-base
    has man || need man-db
fi
if wants coverage; then
    has gcovr || need gcovr
fi
if wants package; then
    has lintian || need lintian
    has dpkg-buildflags || need dpkg-dev
fi
if wants bench; then
    has gnuplot || need gnuplot-nox
fi
if wants fuzz; then
    # The runtime of the clang that builds the targets; clang prints the bare
    # name when it has no such file.
    if ! has clang++; then
        need clang libclang-rt-dev
    elif [ ! -f "$(clang++ -print-file-name="libclang_rt.fuzzer-$(uname -m).a")" ]; then
        need "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
    fi
fi
if wants web; then
    has emcc || need emscripten
    [ -d /usr/share/nodejs/acorn ] || need node-acorn  # emscripten's JS optimizer
    if [ -z "${CHROMIUM:-}" ] && ! has chromium; then
        need chromium
    fi
    has node || need nodejs
    has npm || need npm
    [ -e /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || need fonts-dejavu-core
fi

# npm ci only when the installed tree is not the locked one.
web_modules_stale() {
    ! cmp -s web/package-lock.json web/node_modules/.installed-lock 2>/dev/null
}

if [ "$dry_run" = 1 ]; then
    if [ ${#packages[@]} -gt 0 ]; then
        echo "setup.sh: would install ${packages[*]}"
    fi
    if wants web && web_modules_stale; then
        echo "setup.sh: would run npm ci in web/"
    fi
    if [ ${#packages[@]} -eq 0 ] && ! { wants web && web_modules_stale; }; then
        echo "setup.sh: nothing to install for ${groups[*]}"
    fi
    exit 0
fi

if [ ${#packages[@]} -gt 0 ]; then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! has sudo; then
            echo "setup.sh: run as root, or install as root: apt-get install ${packages[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "setup.sh: installing ${packages[*]}"
    # A fresh machine may have no package lists, or old ones.
    if ! "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=120 update -q ||
        ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120 \
        install -y -q "${packages[@]}"; then
        echo "setup.sh: installing ${packages[*]} failed" >&2
        exit 1
    fi
fi

if wants web && web_modules_stale; then
    (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
    cp web/package-lock.json web/node_modules/.installed-lock
fi
