# Sourced by the browser build's scripts: Debian's emscripten under a newer node finds Debian's
# node modules here, and its old loader needs node's own fetch off to read .wasm files.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_NODE_FLAGS=--no-experimental-fetch
WEB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WEB_DEPS="$WEB_ROOT/build/web-deps"
WEB_PREFIX="$WEB_DEPS/prefix"
# Every library and the game share one ABI: wasm threads (the mixer and background writes use them).
WEB_CFLAGS="-pthread -O2"
