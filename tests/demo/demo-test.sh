#!/usr/bin/env bash
# The demo's tour under a private virtual display: it must finish and leave a picture of every
# step (kept in the build tree as the test's artifacts).
#   demo-test.sh TRALUNE RUN_DEMO SCREENSHOT_DIR
set -euo pipefail
tralune=$1
run_demo=$2
shots=$3

rm -rf "$shots"
status=0
"$run_demo" --virtual "$tralune" "$shots" || status=$?
[ $status -eq 77 ] && exit 77
if [ $status -ne 0 ]; then
  echo "demo-test: the demo exited with $status" >&2
  exit 1
fi

expected=(
  01-sample-document 02-popup-skeleton 03-popup-translated 04-next-language 05-copied
  06-closed 07-region-overlay 08-image-translation 09-status-menu
)
missing=0
for name in "${expected[@]}"; do
  file="$shots/$name.png"
  if [ ! -s "$file" ] || [ "$(head -c 8 "$file" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
    echo "demo-test: $file is missing or not a PNG" >&2
    missing=1
  fi
done
count=$(find "$shots" -name '*.png' | wc -l)
if [ "$count" -ne ${#expected[@]} ]; then
  echo "demo-test: expected ${#expected[@]} pictures, found $count" >&2
  missing=1
fi
exit $missing
