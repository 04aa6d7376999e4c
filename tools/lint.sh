#!/usr/bin/env bash
# Formatting (.clang-format) and tidy (.clang-tidy) checks on the project's own
# sources. Run after tools/build.sh: clang-tidy reads build/compile_commands.json.
# Runs both checks, names the files each one finds, and exits non-zero when
# either finds anything.
set -uo pipefail
cd "$(dirname "$0")/.."
root="$(pwd -P)"
jobs="$(nproc)"
failed=0

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
# One file per clang-format call, in parallel; a file that would change is named.
unformatted="$(printf '%s\0' "${sources[@]}" |
  xargs -0 -P "$jobs" -n 1 sh -c 'clang-format --dry-run -Werror "$1" >/dev/null 2>&1 || echo "$1"' sh |
  sort)"
if [ -n "$unformatted" ]; then
  echo "lint: not formatted as .clang-format asks:"
  printf '  %s\n' $unformatted
  failed=1
fi

# run-clang-tidy-14 has no -warnings-as-errors: its output is read instead.
# Only the project's own sources: not the files Qt's tools generate into build/,
# and not the fuzz targets, which clang builds in its own tree (the compile
# database of build/ does not know them).
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
run-clang-tidy -p build -quiet -j "$jobs" \
  "^$root/(?!tests/fuzz/)(app|env|ui|text|config|data|registry|platform|tests|bench)/.*\\.cpp\$" 2>&1 |
  sed -E 's/\x1b\[[0-9;]*m//g' >"$log"
tidy_rc=${PIPESTATUS[0]}
findings="$(grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error):' "$log" |
  sed -E "s#^$root/##; s#:[0-9]+:[0-9]+: .*##" | sort -u)"
if [ "$tidy_rc" -ne 0 ] || [ -n "$findings" ]; then
  grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error):' "$log" | sed -E "s#^$root/##" | sort -u
  echo "lint: clang-tidy findings in:"
  if [ -n "$findings" ]; then printf '  %s\n' $findings; else tail -n 20 "$log"; fi
  failed=1
fi

[ "$failed" -eq 0 ] && echo "lint: clean"
exit "$failed"
