#!/usr/bin/env bash
# Start-up and idle cost of the resident GUI.
#
#   bench/startup-idle.sh [TRALUNE] [RUNS]
#
# Starts TRALUNE (default build/src/app/tralune) RUNS times (default 5) on a private virtual X
# display with `trayer` as the tray host, a private D-Bus session and empty XDG directories,
# after one unmeasured warm-up start, and prints the median of:
#   to-tray     ms from exec until the tray host holds a new icon window (the icon is embedded)
#   to-log      ms from exec until the "Tralune started" log line
#   pss         idle proportional set size 5 s after exec (/proc/PID/smaps_rollup), MB
#   uss, rss    private and resident memory at the same moment, MB (PSS depends on what other
#               processes share the same libraries at the time; USS does not)
#   cpu         CPU time (user + system, all threads) over the following 30 s, ms
#   wakeups     voluntary + involuntary context switches of all threads over the same 30 s
# IDLE_SECONDS (30) and SETTLE_SECONDS (5) change the two periods. Needs Xvfb, trayer,
# xwininfo (x11-utils) and dbus-daemon: scripts/install-deps installs them.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
tralune="${1:-$root/build/src/app/tralune}"
runs="${2:-5}"
settle="${SETTLE_SECONDS:-5}"
idle="${IDLE_SECONDS:-30}"

[ -x "$tralune" ] || { echo "startup-idle: no executable at $tralune (build it first)" >&2; exit 1; }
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

now_ns() { date +%s%N; }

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
icons() { xwininfo -tree -id "$panel" 2>/dev/null | grep -c '^ *0x' || true; }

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
mb() { awk -v k="$1" 'BEGIN {print k / 1024}'; }
median() { sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

one_run() {
  local run="$1" dir="$work/run$1"
  mkdir -p "$dir"/{home,config,data,cache,state,runtime}
  chmod 700 "$dir/runtime"
  local before
  before="$(icons)"
  local start
  start="$(now_ns)"
  env HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" \
    XDG_CACHE_HOME="$dir/cache" XDG_STATE_HOME="$dir/state" XDG_RUNTIME_DIR="$dir/runtime" \
    TRALUNE_LOG_STDERR=1 "$tralune" >"$dir/out.log" 2>"$dir/err.log" &
  local pid=$!
  app="$pid"

  local tray="" logged="" t
  # Each time is taken just after the probe that saw the event: an upper bound, late by at most
  # one probe (a few milliseconds).
  while [ -z "$tray" ] || [ -z "$logged" ]; do
    if [ -z "$logged" ] && grep -q "Tralune started" "$dir/err.log" 2>/dev/null; then
      logged=$((($(now_ns) - start) / 1000000))
    fi
    if [ -z "$tray" ] && [ "$(icons)" -gt "$before" ]; then tray=$((($(now_ns) - start) / 1000000)); fi
    t="$(now_ns)"
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "startup-idle: tralune exited early; its log:" >&2
      cat "$dir/err.log" >&2
      exit 1
    fi
    if [ $(((t - start) / 1000000)) -gt 10000 ]; then
      [ -n "$tray" ] || tray="-"
      [ -n "$logged" ] || logged="-"
    fi
  done

  local elapsed
  elapsed=$((($(now_ns) - start) / 1000000))
  [ "$elapsed" -lt $((settle * 1000)) ] && sleep "$(awk -v ms=$((settle * 1000 - elapsed)) 'BEGIN {print ms / 1000}')"
  local pss uss rss cpu0 sw0 cpu1 sw1
  pss="$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")"
  uss="$(awk '/^Private_(Clean|Dirty):/ {n += $2} END {print n}' "/proc/$pid/smaps_rollup")"
  rss="$(awk '/^Rss:/ {print $2}' "/proc/$pid/smaps_rollup")"
  cpu0="$(cpu_ms "$pid")"
  sw0="$(thread_switches "$pid")"
  sleep "$idle"
  cpu1="$(cpu_ms "$pid")"
  sw1="$(thread_switches "$pid")"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  app=""

  if [ "$run" -gt 0 ]; then
    printf '%-6s %8s %8s %8.1f %8.1f %8.1f %8s %8s\n' "$run" "$tray" "$logged" \
      "$(mb "$pss")" "$(mb "$uss")" "$(mb "$rss")" "$((cpu1 - cpu0))" "$((sw1 - sw0))"
    echo "$tray $logged $pss $uss $rss $((cpu1 - cpu0)) $((sw1 - sw0))" >>"$work/results"
  fi
}

echo "tralune: $tralune"
echo "display $DISPLAY, tray host trayer, idle ${idle}s after ${settle}s"
printf '%-6s %8s %8s %8s %8s %8s %8s %8s\n' run to-tray to-log pss uss rss cpu wakeups
printf '%-6s %8s %8s %8s %8s %8s %8s %8s\n' "" ms ms MB MB MB ms "/${idle}s"
one_run 0
for run in $(seq "$runs"); do one_run "$run"; done
column() { awk -v c="$1" '{print $c}' "$work/results" | median; }
printf '%-6s %8s %8s %8.1f %8.1f %8.1f %8s %8s\n' median "$(column 1)" "$(column 2)" \
  "$(mb "$(column 3)")" "$(mb "$(column 4)")" "$(mb "$(column 5)")" "$(column 6)" "$(column 7)"
