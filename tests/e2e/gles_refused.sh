#!/usr/bin/env bash
# With --gles the game draws on OpenGL ES 3.0 or not at all: when the driver offers no ES 3.0
# context (Mesa told to offer ES 2.0 at most, through GLX and through EGL), the run stops before
# anything loads with one line on stderr naming what was missing, exit status 1, and no report,
# never a quiet desktop-GL run and never the exit status of a missing display.
# Usage: gles_refused.sh path/to/ironhaul. Exit 77 (skipped) without a display.
set -uo pipefail
game="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# what SDL goes through | environment
cases=(
  "GLX|MESA_GLES_VERSION_OVERRIDE=2.0"
  "EGL|MESA_GLES_VERSION_OVERRIDE=2.0 SDL_VIDEO_X11_FORCE_EGL=1"
)
for c in "${cases[@]}"; do
  name="${c%%|*}"
  read -r -a vars <<<"${c#*|}"
  env "${vars[@]}" "$game" --scene Showroom --gles --frames 5 --data-dir "$out/data" \
    --report "$out/report.json" >"$out/stdout" 2>"$out/stderr"
  code=$?
  if [ "$code" -eq 3 ]; then
    echo "gles_refused: skipped, no display"
    exit 77
  fi
  echo "$name: exit $code: $(cat "$out/stderr")"
  [ "$code" -eq 1 ] || fail "$name: exit status $code, expected 1"
  [ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "$name: expected one line on stderr"
  grep -q "^ironhaul: .*no OpenGL ES 3.0 context" "$out/stderr" || fail "$name: the line does not say what was missing"
  [ ! -e "$out/report.json" ] || fail "$name: a report was written"
  rm -f "$out/report.json"
done

# The same run without the override draws on ES (the refusal above came from the driver).
"$game" --scene Showroom --gles --frames 5 --data-dir "$out/data" --report "$out/report.json" \
  >/dev/null 2>"$out/stderr" || fail "plain --gles run failed: $(cat "$out/stderr")"
grep -q '"api": "OpenGL ES 3.0"' "$out/report.json" 2>/dev/null || fail "plain --gles run did not report an ES context"
exit $failed
