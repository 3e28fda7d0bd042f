#!/usr/bin/env bash
# Black-box tests of `tralune keys`: runs the built binary against a private session bus with
# GNOME Keyring on it (skipped, exit 77, when either is missing), then with no bus at all.
# Usage: tests/cli/keys-test.sh PATH-TO-TRALUNE
set -u
tralune=${1:?usage: keys-test.sh PATH-TO-TRALUNE}
work=$(mktemp -d)
bus_pid=
keyring_pid=
cleanup() {
    [ -n "$keyring_pid" ] && kill "$keyring_pid" 2>/dev/null && wait "$keyring_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null && wait "$bus_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
passed=0
failed=0

check() {  # NAME EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    fi
}

run() {  # INPUT ARGS…: runs tralune keys ARGS… with INPUT on standard input
    local input=$1
    shift
    out=$(printf '%s' "$input" | "$tralune" keys "$@" 2>"$work/stderr")
    status=$?
    err=$(cat "$work/stderr")
}

# Without any session bus: one clear line, status 1.
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" run "" list
check "no bus: list fails" 1 "$status"
check "no bus: one line" 1 "$(printf '%s\n' "$err" | grep -c 'cannot reach the secret store')"
DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" run "sk-abcdefghijk" set openai
check "no bus: set fails" 1 "$status"

run "" set openai sk-in-arguments
check "key in arguments is refused" 2 "$status"
run "" frobnicate
check "unknown verb" 2 "$status"

command -v dbus-daemon >/dev/null && command -v gnome-keyring-daemon >/dev/null || {
    echo "keys-test: dbus-daemon or gnome-keyring-daemon missing; skipping the keyring part"
    [ $failed -eq 0 ] && exit 77 || exit 1
}
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>session</type><auth>EXTERNAL</auth><listen>unix:dir=$work</listen>
<policy context="default"><allow send_destination="*"/><allow own="*"/>
<allow receive_sender="*"/></policy></busconfig>
CONF
dbus-daemon --nofork --nopidfile --config-file="$work/bus.conf" --print-address=1 \
    >"$work/address" 2>/dev/null &
bus_pid=$!
for _ in $(seq 100); do [ -s "$work/address" ] && break; sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/address")
export DBUS_SESSION_BUS_ADDRESS
printf 'throwaway' | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >/dev/null 2>&1 &
keyring_pid=$!
for _ in $(seq 200); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets 2>/dev/null \
        | grep -q true && break
    sleep 0.05
done

run "" list
check "empty keyring lists nothing" "0 " "$status $out"
run $'  sk-proj-abcdefghijkl9876\n' set openai
check "set openai" "0 Stored the OpenAI API key (sk-…9876)." "$status $out"
run "short" set deepseek
check "set deepseek" 0 "$status"
run $' \n\t ' set openrouter
check "blank key is refused" 1 "$status"
run "" list
check "list shows hints in provider order" \
    "0 openai      OpenAI      sk-…9876
deepseek    DeepSeek    •••••" "$status $out"
run "sk-proj-second-key-0002" set openai
run "" list
check "replacing keeps one item" \
    "openai      OpenAI      sk-…0002
deepseek    DeepSeek    •••••" "$out"
run "" remove openai
check "remove" "0 Removed the OpenAI API key." "$status $out"
run "" remove openai
check "removing again is no error" 0 "$status"
run "" list
check "after remove" "deepseek    DeepSeek    •••••" "$out"

echo "keys-test: $passed passed, $failed failed"
[ $failed -eq 0 ]
