#!/usr/bin/env bash
# The game on broken content: every broken validator fixture that has scenes is played for a few
# frames; none may abort, and the mistyped fields of the wrong-types fixture are each logged once,
# naming file and field, as the validator names them.
# Usage: bad_content.sh path/to/ironhaul (run from the repository root).
set -uo pipefail
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for dir in tests/fixtures/validate/*/; do
  [ -d "$dir/scenes" ] || continue
  for scene in "$dir"/scenes/*.json; do
    name="$(basename "$scene" .json)"
    "$game" --headless --assets "$dir" --scene "$name" --frames 5 --data-dir "$out/data" \
      --report "$out/r.json" >"$out/stdout" 2>"$out/stderr"
    rc=$?
    # 0, or 1 for a scene that cannot load at all; never a signal (abort, segfault).
    if [ "$rc" -gt 1 ]; then fail "$dir $name: exit status $rc"; tail -5 "$out/stderr"; fi
  done
done

fixture=tests/fixtures/validate/wrong_types_in_lists
"$game" --headless --assets "$fixture" --scene Chase --frames 5 --data-dir "$out/data" --report "$out/r.json" \
  >"$out/stdout" 2>"$out/stderr" || fail "the wrong-types scene did not run: $?"
while IFS= read -r expected; do
  [ -z "$expected" ] && continue
  file="${expected%%:*}"
  [ "$file" = "Shot.json" ] && continue # a data asset nothing in the scene names
  rest="${expected#*: }"
  [ "$file" = "Chase.json" ] && file="scene Chase"
  count="$(grep -cF -- "$rest" "$out/stderr")"
  grep -F -- "$rest" "$out/stderr" | grep -F -- "$file" >/dev/null || fail "the game's log lacks: $file ... $rest"
  [ "$count" -eq 1 ] || fail "logged $count times, expected once: $rest"
done <"$fixture/expect.txt"
# The real chase on a copy of the content with a typing slip in a pool size and a colour element
# written as text: the pool is cut to its bound, the colour keeps its default, the chase plays on.
cp -r assets "$out/assets"
/usr/bin/python3 - "$out/assets" <<'PY'
import json, sys
root = sys.argv[1]
path = root + "/data/poolers/BattleUnitPooler.json"
d = json.load(open(path))
d["pools"][0]["size"] = 1000000000
json.dump(d, open(path, "w"), indent=2)
path = root + "/templates/projectiles/BulletLowDamage.json"
text = open(path).read()
at = text.index('"color"')
start = text.index("[", at)
end = text.index("]", start)
open(path, "w").write(text[:start] + '[1, "red", 0]' + text[end + 1:])
PY
"$game" --headless --assets "$out/assets" --scene GeneralGameState --seed 3 --frames 60 --data-dir "$out/data" \
  --report "$out/r.json" >"$out/stdout" 2>"$out/stderr" || fail "the chase on broken content did not run: $?"
grep -qF "BattleUnitPooler: pools[0]: size 1000000000 is above 1024; the pool BulletLowDamage gets 1024" "$out/stderr" ||
  fail "the oversized pool was not reported"
colour="$(grep -F "BulletLowDamage.json" "$out/stderr" | grep -cF 'color[1]: expected a number, got "red"')"
[ "$colour" -eq 1 ] || fail "the colour written as text was reported $colour times, expected once for all clones"

[ "$failed" -ne 0 ] && cat "$out/stderr"
[ "$failed" -eq 0 ] && echo "bad content: no abort, every mistyped field logged with file and field"
exit "$failed"
