#!/usr/bin/env bash
# `setuprewards` rewrites the task sets of a copy of the content: every reward follows its amount,
# the amounts and types stay, other content is untouched, and an unknown set fails.
# Usage: task_rewards_tool.sh path/to/ironhaul-tools (run from the repository root).
set -uo pipefail
tools="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r assets "$work/assets"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cat >"$work/assets/data/tasks/SessionTasks_Short.json" <<'JSON'
{
  "type": "CurrentSessionTaskData",
  "tasks": [
    {"taskType": "TravelTime", "taskAmount": 90, "reward": 1},
    {"taskType": "TravelDistance", "taskAmount": 2001, "reward": 1},
    {"taskType": "DestroyEnemies", "taskAmount": 8, "reward": 1}
  ]
}
JSON

out="$("$tools" --assets "$work/assets" setuprewards --set SessionTasks_Short 2>&1)" || fail "setuprewards failed: $out"
# One line per task object, whatever order the serializer writes the keys in.
tasks="$(tr -d ' \n' <"$work/assets/data/tasks/SessionTasks_Short.json" | grep -o '{[^{}]*}')"
[ "$(wc -l <<<"$tasks")" -eq 3 ] || fail "expected 3 tasks, got: $tasks"
for want in 'TravelTime 90 450' 'TravelDistance 2001 1000' 'DestroyEnemies 8 800'; do
  read -r type amount reward <<<"$want"
  grep -F "\"taskType\":\"$type\"" <<<"$tasks" | grep -F "\"taskAmount\":$amount" |
    grep -qF "\"reward\":$reward" || fail "no $type task of $amount with reward $reward in: $tasks"
done
grep -q '"isDone"\|"totalReward"' "$work/assets/data/tasks/SessionTasks_Short.json" &&
  fail "run-time fields were written to the asset"
cmp -s assets/data/tasks/SessionTasks_Long.json "$work/assets/data/tasks/SessionTasks_Long.json" ||
  fail "a set that was not named was rewritten"

if "$tools" --assets "$work/assets" setuprewards --set NoSuchTaskSet >/dev/null 2>&1; then
  fail "an unknown set was reported as success"
fi
[ "$failed" -eq 0 ] && echo "setuprewards: rewards follow the amounts; nothing else changes"
exit "$failed"
