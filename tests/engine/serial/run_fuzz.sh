#!/usr/bin/env bash
# Builds the save-stream reader's fuzz target with libFuzzer, address and undefined-behaviour sanitizers, and
# runs it for a bounded time from a corpus of well-formed streams.
# Usage: run_fuzz.sh OUT_DIR [SECONDS] [CLANG++]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
out="${1:?usage: run_fuzz.sh OUT_DIR [SECONDS] [CLANG++]}"
seconds="${2:-20}"
cxx="${3:-clang++}"

sources=(
  "$root/engine/serial/NrbfCursor.cpp"
  "$root/engine/serial/NrbfObject.cpp"
  "$root/engine/serial/NrbfObjectTable.cpp"
  "$root/engine/serial/NrbfReader.cpp"
  "$root/engine/serial/NrbfUtf8.cpp"
  "$root/engine/serial/NrbfWriter.cpp"
  "$root/game/session/AdvertisementConsentData.cpp"
  "$root/game/session/GPGSAutoEntry.cpp"
  "$root/game/session/PlayerSerializableData.cpp"
)
flags=(-std=c++20 -O1 -g -I"$root" -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all)

mkdir -p "$out/seeds" "$out/corpus" "$out/artifacts"
# The seed writer needs no sanitizers; build it alongside the fuzz target.
"$cxx" -std=c++20 -O0 -I"$root" "$here/nrbf_fuzz_seeds.cpp" "${sources[@]}" -o "$out/nrbf_fuzz_seeds" &
seeds_build=$!
"$cxx" "${flags[@]}" -fsanitize=fuzzer "$here/nrbf_fuzz.cpp" "${sources[@]}" -o "$out/nrbf_fuzz"
wait "$seeds_build"
"$out/nrbf_fuzz_seeds" "$out/seeds"

# New inputs go to corpus/ (kept between runs in this build dir); a crash leaves its input in artifacts/.
exec "$out/nrbf_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$out/artifacts/" "$out/corpus" "$out/seeds"
