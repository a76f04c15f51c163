#!/usr/bin/env bash
# Checks that the layering holds, from the #include lines of the tracked sources:
#   - dependencies point one way: app -> game -> engine -> online; the engine includes
#     nothing of the game, the app or the server, the game nothing of the app, the
#     server or the engine's implementation (engine/src), and online/ nothing of ours;
#   - each outside library is included only in its backend folders (SDL, GL, Bullet,
#     SQLite, HTTP, FreeType, JSON, JNI).
# Tests and benchmarks may reach anything. Prints each include that breaks a rule and
# exits non-zero when there is one.
#   scripts/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

failures=0
# Tracked C++ sources under the given folders.
sources() { git ls-files -- "$@" | grep -E '\.(h|hpp|cpp|cc)$' || true; }
# Prints "file:line: #include ..." for the includes of `files` matching `pattern`.
includes() {
  local pattern="$1"
  shift
  [ $# -eq 0 ] && return 0
  grep -nHE "^[[:space:]]*#[[:space:]]*include[[:space:]]*${pattern}" "$@" || true
}
report() {
  local rule="$1" found="$2"
  [ -z "$found" ] && return 0
  echo "$rule:"
  sed 's/^/  /' <<<"$found"
  failures=$((failures + $(wc -l <<<"$found")))
}

# Layers: folder, then the include prefixes it must not use.
check_layer() {
  local folder="$1" forbidden="$2"
  mapfile -t files < <(sources "$folder")
  report "$folder must not include $forbidden" "$(includes "\"($forbidden)" "${files[@]}")"
}
check_layer engine 'game/|app/|server/|tests/|bench/'
check_layer game 'app/|server/|tests/|bench/|engine/src/'
check_layer online 'engine/|game/|app/|server/|tests/|bench/'

# Libraries: a name, the pattern of its headers, and the folders allowed to include it
# (a regular expression over the file's path).
check_library() {
  local name="$1" pattern="$2" allowed="$3"
  mapfile -t files < <(sources engine game app server online | grep -vE "^($allowed)/" || true)
  report "$name is included only in $allowed" "$(includes "[<\"]($pattern)" "${files[@]}")"
}
check_library SDL 'SDL' 'engine/src/platform/desktop|engine/src/platform/web'
check_library GL 'epoxy/|GL/|GLES[0-9]*/|EGL/' 'engine/src/render|engine/src/platform/desktop|engine/src/platform/web|engine/compat/web'
check_library Bullet 'btBullet|BulletCollision/|BulletDynamics/|LinearMath/' 'engine/src/physics'
check_library SQLite 'sqlite3' 'engine/src/storage|server/src'
check_library HTTP 'httplib' 'engine/src/services|engine/src/platform/web'
check_library FreeType 'ft2build|freetype' 'engine/src/render'
check_library JSON 'nlohmann/' 'engine/src/storage|online/src|server/src'
check_library JNI 'jni\.h' 'engine/src/platform/android'

if [ "$failures" -ne 0 ]; then
  echo "layers: $failures include(s) break the layering" >&2
  exit 1
fi
echo "layers: every include keeps to its layer"
