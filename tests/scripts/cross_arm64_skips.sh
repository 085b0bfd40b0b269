#!/usr/bin/env bash
# scripts/cross-arm64 on a machine where the cross packages cannot be had: it says why in one
# "skipped" line and exits 0 before building anything, and it takes back an architecture only when
# it added it itself. Runs a copy of the script in a scratch tree with stub id, sudo, dpkg,
# dpkg-query, apt-get and apt-cache that record their calls; nothing is installed.
# Usage: cross_arm64_skips.sh path/to/repository
set -uo pipefail
repo="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

tree="$out/clone"
mkdir -p "$tree/scripts" "$out/bin"
cp "$repo/scripts/cross-arm64" "$tree/scripts/cross-arm64"
# Past the package stage the script runs setup; reaching it means a skip was missed.
printf '#!/bin/sh\necho "setup reached"\nexit 1\n' > "$tree/scripts/setup"
stub() {
  printf '#!/usr/bin/env bash\necho "%s $*" >> "%s/calls"\n%s\n' "$1" "$out" "$2" > "$out/bin/$1"
  chmod +x "$out/bin/$1"
}
stub id 'echo "$STUB_UID"'
stub sudo '[ "$STUB_SUDO" = ok ] || { echo "sudo: a password is required" >&2; exit 1; }; [ "$1" = -n ] && shift; exec "$@"'
stub dpkg-query 'exit 1'
stub dpkg 'case "$1" in
  --print-foreign-architectures) [ -z "$STUB_FOREIGN" ] || echo "$STUB_FOREIGN" ;;
  --add-architecture) exit "$STUB_ADD_ARCH" ;;
esac'
stub apt-get 'case "$1" in update) exit "$STUB_UPDATE" ;; esac; exit "$STUB_INSTALL"'
stub apt-cache 'exit "$STUB_SHOW"'

# name | uid | sudo | foreign architectures | add-architecture | update | show | install |
# reason in the skip line | a call that must be made | a call that must not be made
cases=(
  "not root and no sudo|1000|no||0|0|0|0|not root, and sudo cannot be used without a password|sudo -n true|dpkg --add-architecture"
  "no multiarch|0|ok||1|0|0|0|no multiarch|dpkg --add-architecture arm64|apt-get update"
  "offline|0|ok||0|100|100|0|apt-get update failed|dpkg --remove-architecture arm64|apt-get install"
  "sources without arm64|0|ok||0|0|100|0|serve no arm64 packages|dpkg --remove-architecture arm64|apt-get install"
  "offline with arm64 already added|0|ok|arm64|0|100|100|0|apt-get update failed||dpkg --remove-architecture"
  "install fails|0|ok||0|0|0|100|cannot be installed|apt-get install|dpkg --remove-architecture"
  "install through sudo fails|1000|ok||0|0|0|100|cannot be installed|sudo -n apt-get install|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name uid sudo foreign add update show install reason made not_made <<< "$c"
  rm -rf "$out/calls" "$tree/build-arm64"
  # A build folder left by a checkout elsewhere is set up afresh, not refused.
  mkdir -p "$tree/build-arm64/CMakeFiles"
  echo "CMAKE_HOME_DIRECTORY:INTERNAL=/elsewhere/ironhaul" > "$tree/build-arm64/CMakeCache.txt"
  output="$(cd / && PATH="$out/bin:$PATH" STUB_UID="$uid" STUB_SUDO="$sudo" STUB_FOREIGN="$foreign" \
    STUB_ADD_ARCH="$add" STUB_UPDATE="$update" STUB_SHOW="$show" STUB_INSTALL="$install" \
    bash "$tree/scripts/cross-arm64" 2>&1)"
  status=$?
  [ "$status" = 0 ] || fail "$name: exit $status: $output"
  [ "$(grep -c '^cross-arm64: skipped: ' <<< "$output")" = 1 ] || fail "$name: expected one skip line: $output"
  grep -q "^cross-arm64: skipped: .*$reason" <<< "$output" || fail "$name: the skip does not say '$reason': $output"
  grep -q "setup reached" <<< "$output" && fail "$name: went on past the packages"
  [ -z "$made" ] || grep -qF "$made" "$out/calls" 2>/dev/null || fail "$name: '$made' was not called"
  [ -z "$not_made" ] || ! grep -qF "$not_made" "$out/calls" 2>/dev/null || fail "$name: '$not_made' was called"
  [ ! -e "$tree/build-arm64/CMakeCache.txt" ] || fail "$name: the stale build cache was kept"
done

[ "$failed" = 0 ] && echo "cross_arm64_skips: all cases passed"
exit "$failed"
