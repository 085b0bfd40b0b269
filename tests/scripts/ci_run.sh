#!/usr/bin/env bash
# .ci/run: the native tests first, then the cross run when it is wanted and the time limit allows;
# a skip says why in one line, and a failure of either fails CI. Runs a copy of .ci/run beside stub
# scripts/test and scripts/cross-arm64, started from another folder.
# Usage: ci_run.sh path/to/repository
set -uo pipefail
repo="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

tree="$out/clone"
mkdir -p "$tree/.ci" "$tree/scripts"
cp "$repo/.ci/run" "$tree/.ci/run"
for s in test cross-arm64; do
  cat > "$tree/scripts/$s" <<STUB
#!/usr/bin/env bash
echo "$s JOBS=\${JOBS:-}" >> "$out/calls"
echo "$s ran"
exit \${STUB_${s//-/_}:-0}
STUB
  chmod +x "$tree/scripts/$s"
done

# name | environment | scripts/test status | scripts/cross-arm64 status | expected status |
# what ran | a line the output must have (empty: none)
cases=(
  "both pass||0|0|0|test cross-arm64|"
  "a failed cross run fails CI||0|1|1|test cross-arm64|"
  "failed native tests stop before the cross run||1|0|1|test|"
  "switched off|IRONHAUL_CROSS_ARM64=0|0|0|0|test|^ci: cross-arm64 skipped: IRONHAUL_CROSS_ARM64=0\$"
  "no time left|IRONHAUL_CI_MINUTES=4|0|0|0|test|^ci: cross-arm64 skipped: .*past the 4 min limit\$"
  "enough time|IRONHAUL_CI_MINUTES=6|0|0|0|test cross-arm64|"
  "forced past the time limit|IRONHAUL_CROSS_ARM64=1 IRONHAUL_CI_MINUTES=0|0|1|1|test cross-arm64|"
  "an unknown switch stops before anything|IRONHAUL_CROSS_ARM64=yes|0|0|2||IRONHAUL_CROSS_ARM64 must be"
  "a limit that is no number|IRONHAUL_CI_MINUTES=ninety|0|0|2||IRONHAUL_CI_MINUTES must be"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name env test_status cross_status want ran line <<< "$c"
  rm -f "$out/calls"
  # shellcheck disable=SC2086
  output="$(cd / && env -u IRONHAUL_CROSS_ARM64 -u IRONHAUL_CI_MINUTES $env STUB_test="$test_status" \
    STUB_cross_arm64="$cross_status" bash "$tree/.ci/run" 2>&1)"
  status=$?
  [ "$status" = "$want" ] || fail "$name: exit $status, expected $want: $output"
  got="$(cut -d' ' -f1 "$out/calls" 2>/dev/null | tr '\n' ' ' | sed 's/ $//')"
  [ "$got" = "$ran" ] || fail "$name: ran '$got', expected '$ran'"
  if [ -n "$line" ]; then
    grep -Eq -- "$line" <<< "$output" || fail "$name: no line matching '$line' in: $output"
  fi
  if [[ " $ran " == *" cross-arm64 "* ]]; then
    grep -qx "cross-arm64 JOBS=$(nproc)" "$out/calls" || fail "$name: the cross run did not get JOBS=$(nproc)"
  fi
  # A skip is said once, never silently: a run that did not start the cross build says why.
  if [ "$want" = 0 ] && [[ " $ran " != *" cross-arm64 "* ]]; then
    [ "$(grep -c "cross-arm64 skipped" <<< "$output")" = 1 ] || fail "$name: expected one skip line: $output"
  fi
done

[ "$failed" = 0 ] && echo "ci_run: all cases passed"
exit "$failed"
