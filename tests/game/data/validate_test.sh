#!/usr/bin/env bash
# The content validator: the committed assets pass; each broken fixture fails, naming its problem.
# Usage: validate_test.sh path/to/ironhaul-tools (run from the repository root).
set -uo pipefail
tools="$1"
failed=0

if ! out="$("$tools" --assets assets validate 2>&1)"; then
  echo "FAIL: the committed assets do not validate:"
  echo "$out"
  failed=1
fi

for dir in tests/fixtures/validate/*/; do
  name="$(basename "$dir")"
  out="$("$tools" --assets "$dir" validate 2>&1)"
  rc=$?
  if [ "$rc" -ne 1 ]; then
    echo "FAIL: $name: exit status $rc, expected 1"
    echo "$out"
    failed=1
    continue
  fi
  while IFS= read -r expected; do
    [ -z "$expected" ] && continue
    if ! grep -qF -- "$expected" <<<"$out"; then
      echo "FAIL: $name: the report lacks: $expected"
      echo "$out"
      failed=1
    fi
  done <"$dir/expect.txt"
done
[ "$failed" -eq 0 ] && echo "validator: committed assets pass, every broken fixture is caught"
exit "$failed"
