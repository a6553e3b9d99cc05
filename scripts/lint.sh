#!/usr/bin/env bash
# The lint gate: every tracked C++ file laid out as .clang-format says, the whole tree built
# with its warnings (-Wall -Wextra -Wpedantic) as errors, by g++ in build/ (which the tests then
# reuse) and by clang in build-clang/, and clang-tidy (.clang-tidy) clean on the project's own
# sources, as clang compiled them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
git -C "$root" ls-files -z '*.cpp' '*.h' | (cd "$root" && xargs -0 clang-format --dry-run -Werror)
bash "$root/scripts/build.sh" build -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
CXX=clang++ bash "$root/scripts/build.sh" build-clang -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
# Generated sources (moc's, under the build folders) are not ours: only the tree's own files.
run-clang-tidy -quiet -j "$(nproc)" -p "$root/build-clang" \
  "^$root/(app|db|engine|ui|util|tests|bench|tools)/.*\\.cpp\$" >"$root/build-clang/clang-tidy.log" 2>&1 ||
  { grep -E -A3 '(warning|error):' "$root/build-clang/clang-tidy.log" || cat "$root/build-clang/clang-tidy.log"; exit 1; }
echo "lint: clang-format, warnings and clang-tidy clean"
