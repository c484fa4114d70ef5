#!/usr/bin/env bash
# Runs a test with a home folder and XDG folders of its own, made empty for this one run
# and removed after it, so that nothing a test does reaches the user's files (Qt's file
# dialogs, for one, keep their history in $XDG_CONFIG_HOME/QtProject.conf):
#   tests/support/own_home.sh PROGRAM [ARGUMENT...]
# CTest starts every test through it (cmake/ZarventaTestLauncher.cmake).
set -euo pipefail

top=$(mktemp -d "${TMPDIR:-/tmp}/zarventa-test.XXXXXXXX")
export HOME=$top/home
export XDG_CONFIG_HOME=$top/config
export XDG_DATA_HOME=$top/data
export XDG_CACHE_HOME=$top/cache
export XDG_STATE_HOME=$top/state
export XDG_RUNTIME_DIR=$top/runtime
mkdir "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The program takes this process's place, so that CTest's timeout stops the program
# itself; a watcher, away from the test's output, removes the folders once it has ended.
(tail --pid=$$ -s 0.2 -f /dev/null && rm -rf "$top") </dev/null >/dev/null 2>&1 &
exec "$@"
