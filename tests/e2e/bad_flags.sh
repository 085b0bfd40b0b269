#!/usr/bin/env bash
# Bad command-line values stop the game before anything runs: one line on stderr naming the flag,
# exit status 2, no abort, no report written. Then a run of N frames makes exactly N frames.
# Usage: bad_flags.sh path/to/ironhaul (run from the repository root).
set -uo pipefail
game="$1"
out="$(mktemp -d)"
trap 'chmod -R u+rwx "$out"; rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

mkdir -p "$out/folder"
printf '[]\n' > "$out/locked.json"
chmod 000 "$out/locked.json"
touch "$out/a-file"

# flag named in the error | arguments
cases=(
  "--seconds|--seconds -1"
  "--seconds|--seconds -0.5 --frames 3"
  "--seconds|--seconds nan"
  "--seconds|--seconds inf"
  "--seconds|--seconds -inf"
  "--frames|--frames -1"
  "--frames|--frames -100 --seconds 1"
  "--frames|--frames 1.5"
  "--frames|--frames abc"
  "--capture|--capture abc:f.png"
  "--capture|--capture 12"
  "--capture|--capture :f.png"
  "--capture|--capture 0:f.png"
  "--capture|--capture -3:f.png"
  "--capture|--capture 99999999999999999999999:f.png"
  "--capture|--capture 5x:f.png"
  "--capture|--capture 4:"
  "--capture|--frames 3 --capture 4:f.png"
  "--script|--script $out/folder"
  "--script|--script $out/missing.json"
  "--script|--script $out/locked.json"
  "--data-dir|--data-dir="
  "--data-dir|--data-dir $out/a-file"
  "--assets|--assets $out/missing-folder"
  "--report|--report $out/folder"
  "--log|--log $out/folder"
  "--bogus|--bogus"
)
for c in "${cases[@]}"; do
  flag="${c%%|*}"
  read -r -a args <<<"${c#*|}"
  # A locked file is readable for root anyway; that case only means something for other users.
  if [[ "${c#*|}" == *locked.json* ]] && [ "$(id -u)" -eq 0 ]; then continue; fi
  rm -f "$out/r.json"
  "$game" --headless --scene Showroom --report "$out/r.json" "${args[@]}" >"$out/stdout" 2>"$out/stderr"
  rc=$?
  lines="$(wc -l <"$out/stderr")"
  if [ "$rc" -ne 2 ]; then fail "${c#*|}: exit status $rc, expected 2"; cat "$out/stderr"; continue; fi
  [ "$lines" -eq 1 ] || { fail "${c#*|}: $lines lines on stderr, expected 1"; cat "$out/stderr"; }
  grep -qF -- "$flag" "$out/stderr" || { fail "${c#*|}: the error does not name $flag"; cat "$out/stderr"; }
  [ ! -e "$out/r.json" ] || fail "${c#*|}: the game ran (a report was written)"
done

# --data-dir with an empty name must not fall back to the real save folder: covered above; an
# empty --data-dir given as a separate argument as well.
"$game" --headless --scene Showroom --data-dir "" --frames 1 >/dev/null 2>"$out/stderr"
rc=$?
[ "$rc" -eq 2 ] && grep -qF -- "--data-dir" "$out/stderr" || fail "--data-dir \"\": exit status $rc"

# Exact frame counts: N frames make N frames, S seconds make 30 S frames, and 0 makes none.
for spec in "--frames 7|7" "--frames 1|1" "--frames 0|0" "--seconds 0.5|15" "--seconds 2 --frames 90|60" \
            "--frames 45 --seconds 9|45"; do
  read -r -a args <<<"${spec%%|*}"
  want="${spec#*|}"
  rm -f "$out/r.json"
  "$game" --headless --scene Showroom --data-dir "$out/data" --report "$out/r.json" "${args[@]}" 2>"$out/stderr" ||
    { fail "${spec%%|*}: the run failed"; cat "$out/stderr"; continue; }
  got="$(/usr/bin/python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(d["frames"], round(d["seconds"]*30))' "$out/r.json")"
  [ "$got" = "$want $want" ] || fail "${spec%%|*}: frames and 30 x seconds are \"$got\", expected \"$want $want\""
done

[ "$failed" -eq 0 ] && echo "bad flags: every case refused with one line and exit 2; frame counts exact"
exit "$failed"
