#!/usr/bin/env bash
# Black-box tests of `tralune defaults`: runs the built binary against a private config directory.
# Usage: tests/cli/defaults-test.sh PATH-TO-TRALUNE
set -u
tralune=${1:?usage: defaults-test.sh PATH-TO-TRALUNE}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
unset DISPLAY WAYLAND_DISPLAY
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

run() {  # runs tralune defaults ARGS…, keeping stdout, stderr and status
    out=$("$tralune" defaults "$@" 2>"$work/stderr")
    status=$?
    err=$(cat "$work/stderr")
}

run read
check "empty domain reads as an empty object" "0 {}" "$status $out"

run write holdDelay -float 0.25;          check "write -float" 0 "$status"
run write fontSize -int 16;               check "write -int" 0 "$status"
run write wholeFloat -float 3;            check "write whole -float" 0 "$status"
run write onboarded -bool YES;            check "write -bool YES" 0 "$status"
run write enabled -bool false;            check "write -bool false" 0 "$status"
run write provider -string openai;        check "write -string" 0 "$status"
run write quote -string '“Tralune” ›…';   check "write unicode -string" 0 "$status"
run write targets -array fr zh-Hant;      check "write -array" 0 "$status"
run write excluded -array;                check "write empty -array" 0 "$status"
run write models -dict openai gpt-5-mini deepseek '';  check "write -dict" 0 "$status"
run write translateShortcut -data '{"modifiers":18,"side":"either"}';  check "write -data" 0 "$status"

run read holdDelay;   check "read double" "0.25" "$out"
run read fontSize;    check "read integer" "16" "$out"
run read wholeFloat;  check "a whole double stays a double" "3.0" "$out"
run read onboarded;   check "read bool" "true" "$out"
run read enabled;     check "read false" "false" "$out"
run read provider;    check "read string" '"openai"' "$out"
run read quote;       check "read unicode" '"“Tralune” ›…"' "$out"
run read targets;     check "read array" "$(printf '[\n  "fr",\n  "zh-Hant"\n]')" "$out"
run read excluded;    check "read empty array" "[]" "$out"
run read models;      check "read dict" "$(printf '{\n  "deepseek": "",\n  "openai": "gpt-5-mini"\n}')" "$out"
run read translateShortcut
check "read data as base64" "$(printf '{\n  "data": "%s"\n}' "$(printf '%s' '{"modifiers":18,"side":"either"}' | base64 -w0)")" "$out"

run read
keys=$(printf '%s\n' "$out" | grep -c '^  "')
check "read lists every stored key" "0 11" "$status $keys"

# Bad input is refused with a reason and changes nothing.
before=$(cat "$XDG_CONFIG_HOME/Tralune/defaults.json")
for bad in "write n -int 12x" "write n -int ''" "write n -float nan" "write n -float inf" "write n -bool maybe" \
           "write n -dict a" "write n -text x" "write n -string" "write n -string a b" "write n" "write" \
           "frobnicate" "" "read a b" "delete" "write '' -string x"; do
    eval "run $bad"
    check "refused: $bad" "2 yes" "$status $( [ -n "$err" ] && echo yes )"
done
check "refused writes leave the file as it was" "$before" "$(cat "$XDG_CONFIG_HOME/Tralune/defaults.json")"

run read nothing-here
check "reading a missing key fails" "1" "$status"
run delete fontSize
check "delete" "0" "$status"
run read fontSize
check "a deleted key is gone" "1" "$status"
run delete fontSize
check "deleting a missing key fails" "1" "$status"

run write holdDelay -int 1
run read holdDelay
check "a write replaces the value and its type" "1" "$out"

# A damaged file: reading reports it and leaves it alone; writing keeps it aside and starts afresh.
printf '{ not json' > "$XDG_CONFIG_HOME/Tralune/defaults.json"
run read
check "damaged file: read fails and says so" "1 yes" "$status $( [[ "$err" == *damaged* ]] && echo yes )"
check "damaged file: read leaves it untouched" "{ not json" "$(cat "$XDG_CONFIG_HOME/Tralune/defaults.json")"
run write enabled -bool true
aside=$(ls "$XDG_CONFIG_HOME/Tralune" | grep -c 'defaults.json.corrupt-')
check "damaged file: write keeps it aside and says so" "0 1 yes" \
    "$status $aside $( [[ "$err" == *damaged* ]] && echo yes )"
run read
check "damaged file: the new domain has only the written key" "$(printf '{\n  "enabled": true\n}')" "$out"

# A config directory that cannot be created: the write fails loudly.
export XDG_CONFIG_HOME="$work/blocked"
printf 'x' > "$work/blocked"
run write enabled -bool true
check "unwritable settings: write fails" "1 yes" "$status $( [[ "$err" == *"could not save"* ]] && echo yes )"

echo "defaults: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
