#!/usr/bin/env bash
# Every program and library the build made (the folder given): none may need a shared
# OpenCASCADE toolkit (libTK*.so). Prints the ones that do and fails.
set -euo pipefail
build=$1
found=0
checked=0
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = "177ELF" ] || continue
  checked=$((checked + 1))
  if readelf -d "$file" | grep -q 'NEEDED.*\[libTK'; then
    echo "$file: $(readelf -d "$file" | grep -o 'libTK[A-Za-z0-9]*' | sort -u | tr '\n' ' ')"
    found=1
  fi
done < <(find "$build" -path '*/CMakeFiles' -prune -o -type f \( -perm -u+x -o -name '*.so' \) -print0)
[ "$checked" -gt 0 ] || { echo "no program found under $build"; exit 1; }
exit "$found"
