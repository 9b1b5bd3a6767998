#!/usr/bin/env bash
# end_to_end.sh BUILD_DIR [ROWS] — the customer list, template + data to PDF, run
# by qx-report and by the open-source peer (../shared/peers/kreport) in the same
# run, one after the other. Prints one line per program:
#   <name> rows=N pages=P seconds=S maxrss_mb=M
# then the CPU seconds (user + system) of both processes, since on a shared
# machine the wall times alone say little,
# and the ratios against their targets (our time at most 0.2 of the peer's, our
# peak memory at most 0.35 of it, the same page count). ROWS defaults to 100000.
#
# Our side: make_list_packet writes the rows as a .cds packet (not timed, as the
# peer generates its rows inside its timed run), then qx-report prepares
# customers.qx3 against it and exports a compressed PDF with embedded fonts.
# seconds is the wall time of that whole process and maxrss_mb its peak resident
# memory, both from /usr/bin/time -v; pages from pdfinfo.
# The page counts differ by design: we place a row only when it fits whole above
# the bottom margin (52 rows a page, 1,924 pages for 100,000 rows); the peer
# places a row whose top still fits and lets it run into the margin (53 rows,
# 1,887 pages).
# Environment: PEER_DIR (default: the shared peers folder of this checkout),
#              KREPORT_PEER_ROOT and the peer's other settings (see its README);
#              SKIP_PEER=1 runs our side only; FILE_CACHE=1 builds our pages
#              with the store swapping to a file (qx-report --file-cache), as a
#              host does for reports of millions of rows.
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
die() { echo "end_to_end.sh: $*" >&2; exit 1; }

[ $# -ge 1 ] && [ $# -le 2 ] || die "usage: end_to_end.sh BUILD_DIR [ROWS]"
BUILD="$(cd "$1" && pwd)" || die "no build folder $1"
ROWS="${2:-100000}"
[[ "$ROWS" =~ ^[0-9]+$ ]] || die "ROWS must be a non-negative integer, got '$ROWS'"
REPORT="$BUILD/tests/qx-report"
MAKE_PACKET="$BUILD/bench/make_list_packet"
[ -x "$REPORT" ] || die "$REPORT missing (build the qx-report target)"
[ -x "$MAKE_PACKET" ] || die "$MAKE_PACKET missing (build the make_list_packet target)"
TIME_BIN=/usr/bin/time
[ -x "$TIME_BIN" ] || die "GNU time is needed at $TIME_BIN"
command -v pdfinfo >/dev/null || die "pdfinfo is needed (poppler-utils)"
# The shared folder lies beside the checkout (or beside its worktrees' folder).
if [ -z "${PEER_DIR:-}" ]; then
  for up in ../../.. ../../../..; do
    if [ -f "$HERE/$up/shared/peers/kreport/run.sh" ]; then
      PEER_DIR="$(cd "$HERE/$up/shared/peers/kreport" && pwd)"
      break
    fi
  done
fi
PEER_DIR="${PEER_DIR:-}"
[ "${SKIP_PEER:-0}" = 1 ] || [ -f "$PEER_DIR/run.sh" ] ||
  die "the peer's run.sh is not in $PEER_DIR (set PEER_DIR, or SKIP_PEER=1)"

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# Wall seconds and peak MB of a /usr/bin/time -v log.
wall_seconds() {
  awk -F': ' '/Elapsed \(wall clock\)/{n=split($NF,a,":"); s=0; for(i=1;i<=n;i++) s=s*60+a[i]; printf "%.2f", s}' "$1"
}
cpu_seconds() {
  awk -F': ' '/User time \(seconds\)|System time \(seconds\)/{s+=$NF} END{printf "%.2f", s}' "$1"
}
peak_mb() { sed -n 's/.*Maximum resident set size (kbytes): *//p' "$1" | awk '{printf "%d", $1/1024 + 0.5}'; }
pdf_pages() { pdfinfo "$1" | awk '/^Pages:/{print $2}'; }

# --- ours ---------------------------------------------------------------------------
cache_option=()
[ "${FILE_CACHE:-0}" = 1 ] && cache_option=(--file-cache)
"$MAKE_PACKET" "$ROWS" "$WORK/customers.cds" || die "make_list_packet failed"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  "$TIME_BIN" -v -o "$WORK/ours.time" \
  "$REPORT" "$HERE/customers.qx3" "${cache_option[@]}" --data "Customers=$WORK/customers.cds" \
  --export pdf "$WORK/ours.pdf" --option Compressed=True --option EmbeddedFonts=True \
  >"$WORK/ours.out" 2>"$WORK/ours.err"
rc=$?
set -e
if [ "$rc" -ne 0 ]; then
  tail -n 20 "$WORK/ours.err" >&2
  die "qx-report failed (exit $rc)"
fi
our_seconds="$(wall_seconds "$WORK/ours.time")"
our_mb="$(peak_mb "$WORK/ours.time")"
our_pages="$(pdf_pages "$WORK/ours.pdf")"
our_cpu="$(cpu_seconds "$WORK/ours.time")"
echo "qx-report rows=$ROWS pages=$our_pages seconds=$our_seconds maxrss_mb=$our_mb"

# --- the peer -----------------------------------------------------------------------
[ "${SKIP_PEER:-0}" = 1 ] && exit 0
peer_line="$(bash "$PEER_DIR/run.sh" "$ROWS" "$WORK/peer.pdf")" || die "the peer's run failed"
echo "$peer_line"
# run.sh keeps its /usr/bin/time -v output in the peer root's last-run.log.
peer_log="${KREPORT_PEER_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/peers-kreport}/last-run.log"
peer_cpu="$( [ -f "$peer_log" ] && cpu_seconds "$peer_log" || echo 0)"
peer_field() { sed -n "s/.* $1=\([0-9.]*\).*/\1/p" <<<"$peer_line"; }
peer_seconds="$(peer_field seconds)"
peer_mb="$(peer_field maxrss_mb)"
peer_pages="$(peer_field pages)"

awk -v tc="$our_cpu" -v pc="$peer_cpu" -v ts="$our_seconds" -v ps="$peer_seconds" -v tm="$our_mb" -v pm="$peer_mb" \
  -v tp="$our_pages" -v pp="$peer_pages" 'BEGIN {
  rt = ps > 0 ? ts / ps : 0; rm = pm > 0 ? tm / pm : 0
  printf "time ratio %.3f (target <= 0.2: %s)\n", rt, rt <= 0.2 ? "met" : "MISSED"
  printf "cpu seconds %.2f against %.2f (ratio %.3f)\n", tc, pc, (pc > 0 ? tc / pc : 0)
  printf "memory ratio %.3f (target <= 0.35: %s)\n", rm, rm <= 0.35 ? "met" : "MISSED"
  printf "pages %d against %d (%s)\n", tp, pp, tp == pp ? "same" : "differ"
}'
