#!/usr/bin/env bash
# Formatting (.clang-format) and tidy (.clang-tidy) checks on the project's own
# sources. Run after tools/build.sh: clang-tidy reads build/compile_commands.json.
# Fails on the first check that finds something.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}"
# Fuzz targets are built by clang in their own tree; the compile database of
# build/ does not know them.
run-clang-tidy -p build -quiet -warnings-as-errors='*' -j "$(nproc)" \
  '^(?!.*/tests/fuzz/).*/(app|env|ui|text|config|data|platform|tests|bench)/.*\.cpp$'
