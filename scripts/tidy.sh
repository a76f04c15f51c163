#!/usr/bin/env bash
# Runs clang-tidy (the committed .clang-tidy) over the sources of the engine, the game,
# the app, the server and the online protocol, with the compile commands of a clang build.
#   scripts/tidy.sh [BUILD_DIR]   (default build-asan; configured with clang if missing)
# A file found clean is remembered (AIMWELL_TIDY_CACHE, default ~/.cache/aimwell/tidy)
# under a hash of all its result depends on: clang-tidy's version, .clang-tidy, the
# file's compile command, and the contents of the file and of every header it includes
# (from the built tree's dependency records). Only what changed is checked again; a file
# whose tree was not built yet is always checked. Files the tree does not compile (the
# web platform's, built only by emscripten) are skipped and counted.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-asan}"
if [ ! -f "$dir/compile_commands.json" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
git ls-files -- 'engine/*.cpp' 'game/*.cpp' 'app/*.cpp' 'server/*.cpp' 'online/*.cpp' >"$dir/tidy-files.txt"
exec python3 - "$dir" "${AIMWELL_TIDY_CACHE:-$HOME/.cache/aimwell/tidy}" <<'PY'
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys

build, cache = sys.argv[1], sys.argv[2]
root = os.getcwd()
os.makedirs(cache, exist_ok=True)
files = [os.path.join(root, f) for f in open(os.path.join(build, "tidy-files.txt")).read().split()]

commands = {}
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    commands.setdefault(path, entry)

# `ninja -t deps` lists, per object, every file its compilation read.
deps, current = {}, None
listing = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True, text=True).stdout
for line in listing.splitlines():
    if not line.strip():
        current = None
    elif not line.startswith(" "):
        current = line.split(":", 1)[0]
        deps[current] = [] if "(VALID)" in line else None
    elif current is not None and deps[current] is not None:
        deps[current].append(line.strip())

digests = {}
def digest(path):
    if path not in digests:
        try:
            with open(path, "rb") as f:
                digests[path] = hashlib.sha256(f.read()).hexdigest()
        except OSError:
            digests[path] = "missing"
    return digests[path]

version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True).stdout
config = open(".clang-tidy").read()
def output(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    return args[args.index("-o") + 1] if "-o" in args else None

def key(path):
    entry = commands.get(path)
    inputs = deps.get(output(entry)) if entry else None
    if not inputs:
        return None
    # Paths inside the checkout count relative to it, so another clone of the same
    # sources (a CI run's fresh one) finds the files found clean before.
    def portable(text):
        return text.replace(root, "<root>")
    command = json.dumps(entry.get("command") or entry.get("arguments"))
    h = hashlib.sha256((version + config + portable(command)).encode())
    h.update(digest(path).encode())
    for dep in inputs:
        full = os.path.normpath(os.path.join(build, dep))
        h.update(portable(full).encode() + digest(full).encode())
    return h.hexdigest()

skipped = [f for f in files if f not in commands]
files = [f for f in files if f in commands]
todo = []
for path in files:
    k = key(path)
    if k is None or not os.path.exists(os.path.join(cache, k)):
        todo.append((path, k))

# The static analyzer follows a path from our code into a library's header (Boost.Asio,
# stb) and reports where the path ends, there: such a finding is about the library's
# code, which we do not change. A file whose only findings lie outside the checkout
# counts as clean; the finding still shows in the log.
def ours_failed(returncode, text):
    if returncode == 0:
        return False
    found = [l for l in text.splitlines() if ": error:" in l or ": warning:" in l]
    return not found or any(l.startswith(root + "/") for l in found)

def check(item):
    path, k = item
    run = subprocess.run(["clang-tidy", "--quiet", "-p", build, path], capture_output=True, text=True)
    text = run.stdout + run.stderr
    rc = 1 if ours_failed(run.returncode, text) else 0
    if rc == 0 and k is not None:
        open(os.path.join(cache, k), "w").close()
    return path, rc, text

failed, log = [], []
with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
    for path, rc, output in pool.map(check, todo):
        log.append(f"=== {os.path.relpath(path, root)}\n{output}")
        if rc != 0:
            failed.append(os.path.relpath(path, root))
with open(os.path.join(build, "clang-tidy.log"), "w") as f:
    f.write("\n".join(log))
if failed:
    lines = sorted({l for out in log for l in out.splitlines()
                    if ("warning:" in l or "error:" in l) and l.startswith(root + "/")})
    print("\n".join(lines[:60]))
    print(f"clang-tidy: problems found in {len(failed)} files: {' '.join(failed)} (full log: {build}/clang-tidy.log)",
          file=sys.stderr)
    sys.exit(1)
print(f"clang-tidy: {len(files)} files clean ({len(todo)} checked now, "
      f"{len(files) - len(todo)} unchanged since they were found clean; "
      f"{len(skipped)} not compiled by this tree)")
PY
