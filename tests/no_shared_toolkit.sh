#!/usr/bin/env bash
# Every program and library the build made (the folder given): none may need a shared
# OpenCASCADE toolkit (libTK*.so). Prints the ones that do and fails.
set -euo pipefail
build=$1
found=0
checked=0
while IFS= read -r -d '' file; do
  dynamic=$(readelf -d "$file" 2>/dev/null) || continue  # not an ELF file (a script)
  checked=$((checked + 1))
  toolkits=$(grep -o 'Shared library: \[libTK[^]]*' <<<"$dynamic" | cut -d[ -f2 | tr '\n' ' ' || true)
  if [ -n "$toolkits" ]; then
    echo "$file: $toolkits"
    found=1
  fi
done < <(find "$build" -path '*/CMakeFiles' -prune -o -type f -perm -u+x -print0)
[ "$checked" -gt 0 ] || { echo "no program found under $build"; exit 1; }
exit "$found"
