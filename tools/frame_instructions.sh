#!/usr/bin/env bash
# Instructions per frame of bench_frame's peak play frame and of its floor,
# counted by callgrind (steady where times on a shared machine are not):
# the fills, blits, copies and palette conversion of the benchmark loop,
# divided by the number of frames. Valgrind counts every byte a `rep movsb`
# or `rep stosb` moves as one instruction, which weighs on both sides alike.
# Usage: frame_instructions.sh BENCH_FRAME   (GRUMBO_BLIT=portable for that path)
set -eu
bench=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for which in grumbo floor; do
  valgrind --tool=callgrind --callgrind-out-file="$out/$which" "$bench" \
    --benchmark_filter="BM_frame_$which\$" --benchmark_min_time=0.3 >/dev/null 2>&1
  callgrind_annotate --tree=caller --inclusive=yes "$out/$which" 2>/dev/null |
    python3 -c '
import re, sys
which = sys.argv[1]
total, frames = 0, 0
for line in sys.stdin:
    m = re.match(r"\s*([\d,]+) \(.*\)\s+<\s+.*BM_frame_" + which + r"\(.*\) \(([\d,]+)x\)", line)
    if not m: continue
    cost, calls = int(m.group(1).replace(",", "")), int(m.group(2).replace(",", ""))
    callee = next(sys.stdin)
    # Only the work of each frame, not the set-up: fills, blits, the copies
    # of the floor and the palette conversion.
    if not re.search(r"plat_surface_fill|plat_surface_blit|frame_floor_copy|common_palette_lut|common_convert_picture", callee):
        continue
    total += cost
    # The clear (ours) or the copy (floor) runs once per frame.
    if "plat_surface_fill" in callee or "frame_floor_copy" in callee: frames = calls
print(f"{which}: {total / frames:,.0f} instructions per frame ({frames} frames)")
' "$which"
done
