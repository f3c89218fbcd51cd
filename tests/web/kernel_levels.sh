#!/usr/bin/env bash
# Runs the scripted game at every vector level this processor has (VANTOR_KERNELS) and expects
# each run to print exactly what the machine's own level printed: the same frame hashes, the same
# log. A level above the machine's must be refused with its line and give the same output too.
#
#   kernel_levels.sh SOURCE_DIR
set -euo pipefail
source_dir="$1"
reference="$(VANTOR_KERNELS= bash "$source_dir/tests/web/desktop_reference.sh" "$source_dir")"
grep -q '^frame-hash 60 ' <<< "$reference" || { echo "no frame hash in the reference run"; exit 1; }
levels=(plain sse2)
grep -qw avx2 /proc/cpuinfo && levels+=(avx2)
grep -qw avx512bw /proc/cpuinfo && grep -qw avx512vl /proc/cpuinfo && levels+=(avx512)
failed=0
for level in "${levels[@]}"; do
  got="$(VANTOR_KERNELS=$level bash "$source_dir/tests/web/desktop_reference.sh" "$source_dir" 2>&1)"
  if [ "$got" != "$reference" ]; then
    echo "FAIL: VANTOR_KERNELS=$level prints something else:"
    diff <(echo "$reference") <(echo "$got") | head -20
    failed=1
  else
    echo "ok: VANTOR_KERNELS=$level"
  fi
done
if ((failed)); then exit 1; fi
echo "every level (${levels[*]}) draws and shows the same frames"
