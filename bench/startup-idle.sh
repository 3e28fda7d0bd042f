#!/usr/bin/env bash
# Start-up and idle cost of the resident GUI, read against a bare Qt 6 tray program.
#
#   bench/startup-idle.sh [TRALUNE] [RUNS]
#
# On a private virtual X display with `trayer` as the tray host, a private D-Bus session and
# empty XDG directories:
#   to-tray   STARTS (default 15) starts of TRALUNE (default build/src/app/tralune) and as many of
#             the bare tray program (tralune-bare-tray), alternating, after one unmeasured start
#             of each: ms from exec until the tray host's panel holds the icon's window, timed by
#             tralune-tray-probe from the X server's notice. Median, quartiles, and the median of
#             the paired differences. Alternating matters: the machine's speed drifts by a factor
#             of two over minutes, and a figure is only worth its comparison.
#   idle      RUNS (default 5) further starts of each: PSS, USS and RSS 5 s after exec
#             (/proc/PID/smaps_rollup; PSS depends on what else maps the same libraries, USS does
#             not), then CPU time and wake-ups (voluntary + involuntary context switches of all
#             threads) over the next 30 s.
# IDLE_SECONDS (30), SETTLE_SECONDS (5) and STARTS change those. Needs Xvfb, trayer, xwininfo
# (x11-utils) and dbus-daemon (scripts/install-deps) and the two helpers from the build tree
# (BENCH_DIR, default the build's bench/ folder).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
tralune="${1:-$root/build/src/app/tralune}"
runs="${2:-5}"
starts="${STARTS:-15}"
bench_dir="${BENCH_DIR:-$(cd "$(dirname "$tralune")/../.." && pwd)/bench}"
probe="$bench_dir/tralune-tray-probe"
bare="$bench_dir/tralune-bare-tray"
settle="${SETTLE_SECONDS:-5}"
idle="${IDLE_SECONDS:-30}"

for program in "$tralune" "$probe" "$bare"; do
  [ -x "$program" ] || { echo "startup-idle: no executable at $program (build it first)" >&2; exit 1; }
done
for tool in Xvfb trayer xwininfo dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "startup-idle: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done

work="$(mktemp -d /tmp/tralune-bench.XXXXXX)"
pids=()
app=""
cleanup() {
  local pid
  [ -z "$app" ] || kill "$app" 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP PIPE


# ---- The private desktop: display, session bus, tray host.
exec {fd}>"$work/displayfd"
Xvfb -displayfd "$fd" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec {fd}>&-
for _ in $(seq 400); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
display=":$(tr -d '[:space:]' <"$work/displayfd")"
[ "$display" != ":" ] || { echo "startup-idle: Xvfb did not start" >&2; exit 1; }
export DISPLAY="$display"

dbus-daemon --session --nofork --nopidfile --print-address=1 >"$work/bus" 2>/dev/null &
pids+=($!)
for _ in $(seq 400); do [ -s "$work/bus" ] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"

# trayer now and then dies at start on a loaded machine; it gets three tries.
panel=""
for _ in 1 2 3; do
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    >"$work/trayer.log" 2>&1 &
  tray_pid=$!
  pids+=("$tray_pid")
  for _ in $(seq 200); do
    panel="$(xwininfo -root -children 2>/dev/null | awk '/"panel": \("panel" "trayer"\)/ {print $1; exit}')"
    [ -n "$panel" ] && break
    kill -0 "$tray_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$panel" ] && break
  kill "$tray_pid" 2>/dev/null || true
  wait "$tray_pid" 2>/dev/null || true
  unset 'pids[-1]'
done
if [ -z "$panel" ]; then
  echo "startup-idle: trayer did not map its panel; its log and the display's windows:" >&2
  cat "$work/trayer.log" >&2
  xwininfo -root -children >&2 || true
  exit 1
fi
# Sum of one field over the process's threads (fields of /proc/PID/task/*/status).
thread_switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ {n += $2} END {print n + 0}'
}
cpu_ms() {
  local ticks
  ticks="$(awk '{print $14 + $15}' "/proc/$1/stat")"
  echo $((ticks * 1000 / $(getconf CLK_TCK)))
}
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }
# "median p25 p75" of the numbers on standard input.
quartiles() {
  sort -n | awk '{v[NR] = $1}
    function at(q,  i) { i = 1 + q * (NR - 1); return v[int(i)] + (i - int(i)) * (v[int(i) + 1] - v[int(i)]) }
    END { if (NR == 0) print "- - -"; else printf "%.1f %.1f %.1f\n", at(0.5), at(0.25), at(0.75) }'
}

stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || break; sleep 0.02; done
  app=""
  # The host shrinks its panel when an icon goes; the next start should not meet that.
  sleep 0.3
}

# Starts PROGRAM under the probe, in fresh XDG folders; sets `pid` and `tray` (ms or "-").
start() {
  local dir="$work/$1"
  shift
  mkdir -p "$dir"/{home,config,data,cache,state,runtime}
  chmod 700 "$dir/runtime"
  env HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" \
    XDG_CACHE_HOME="$dir/cache" XDG_STATE_HOME="$dir/state" XDG_RUNTIME_DIR="$dir/runtime" \
    TRALUNE_LOG_STDERR=1 "$probe" "$panel" -- "$@" >"$dir/probe" 2>"$dir/err.log"
  pid="$(awk '$1 == "pid" {print $2}' "$dir/probe")"
  tray="$(awk '$1 == "tray" {print $2}' "$dir/probe")"
  app="$pid"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "startup-idle: $* exited early; its log:" >&2
    cat "$dir/err.log" >&2
    exit 1
  fi
}

echo "tralune: $tralune"
echo "display $DISPLAY, tray host trayer"

# ---- Start to tray, alternating.
for i in $(seq 0 "$starts"); do
  start "t$i" "$tralune"
  [ "$i" -eq 0 ] || echo "$tray" >>"$work/tray-tralune"
  stop "$pid"
  start "b$i" "$bare"
  [ "$i" -eq 0 ] || echo "$tray" >>"$work/tray-bare"
  stop "$pid"
done
paste -d' ' "$work/tray-tralune" "$work/tray-bare" |
  awk '$1 != "-" && $2 != "-" {print $1 - $2}' >"$work/tray-difference"
echo
echo "start to tray, $starts starts each, ms      median      p25      p75"
printf '  %-34s %8s %8s %8s\n' tralune $(quartiles <"$work/tray-tralune")
printf '  %-34s %8s %8s %8s\n' "bare Qt tray program" $(quartiles <"$work/tray-bare")
printf '  %-34s %8s %8s %8s\n' "difference, start by start" $(quartiles <"$work/tray-difference")

# ---- Idle.
idle_run() {
  local name="$1" program="$2" run="$3"
  start "$name-idle$run" "$program"
  sleep "$settle"
  local pss uss rss cpu0 sw0 cpu1 sw1
  pss="$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")"
  uss="$(awk '/^Private_(Clean|Dirty):/ {n += $2} END {print n}' "/proc/$pid/smaps_rollup")"
  rss="$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup")"
  cpu0="$(cpu_ms "$pid")"
  sw0="$(thread_switches "$pid")"
  sleep "$idle"
  cpu1="$(cpu_ms "$pid")"
  sw1="$(thread_switches "$pid")"
  stop "$pid"
  echo "$pss $uss $rss $((cpu1 - cpu0)) $((sw1 - sw0))" >>"$work/idle-$name"
}
for run in $(seq "$runs"); do
  idle_run tralune "$tralune" "$run"
  idle_run bare "$bare" "$run"
done
column() { awk -v c="$2" '{print $c}' "$work/idle-$1" | quartiles | awk '{print $1}'; }
echo
echo "idle, medians of $runs runs          PSS MB   USS MB   RSS MB   CPU ms  wake-ups"
echo "                                 (after ${settle}s)                   (over ${idle}s)"
for name in tralune bare; do
  label="$name"
  [ "$name" = bare ] && label="bare Qt tray program"
  printf '  %-28s %8s %8s %8s %8s %9s\n' "$label" "$(mb "$(column "$name" 1)")" \
    "$(mb "$(column "$name" 2)")" "$(mb "$(column "$name" 3)")" "$(column "$name" 4)" \
    "$(column "$name" 5)"
done
