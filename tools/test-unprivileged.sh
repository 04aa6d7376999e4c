#!/usr/bin/env bash
# Runs the GoogleTest programs' tests again as an ordinary user. Root passes
# every permission check, so the tests of read-only files only really run like
# this. Tests labelled "privileged" (they need root or the owner of the build
# tree) stay out; so do the tests ctest runs through a wrapper (the X server
# tests, the template and layer checks), which check no permissions. Each
# program runs once, with its tests as the filter and the environment ctest
# would give it. Run after tools/build.sh; as root it creates the system user
# "lumotest" when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
run=()
if [ "$(id -u)" -eq 0 ]; then
  user=lumotest
  id -u "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  run=(runuser -u "$user" -- env HOME=/nonexistent)
fi
# Listing the tests as the builder lets ctest refresh the programs' test lists.
programs="$(ctest --test-dir build -N --show-only=json-v1 -LE '^privileged$' | jq -r '
  def property($name): [(.properties // [])[] | select(.name == $name) | .value] | first;
  .tests
  | map(select((.command[1] // "" | startswith("--gtest_filter=")) and (property("DISABLED") != true)))
  | group_by(.command[0])[]
  | [.[0].command[0],
     (map(.command[1] | ltrimstr("--gtest_filter=")) | join(":")),
     ([(.[0] | property("ENVIRONMENT") // [])[]] +
      [(.[0] | property("ENVIRONMENT_MODIFICATION") // [])[]
       | if test("^[^=]+=set:") then sub("=set:"; "=")
         else error("test-unprivileged: no support for the change \(.)") end]
      | join("\u001f"))]
  | @tsv')"
[ -n "$programs" ] || { echo "test-unprivileged: no tests found in build/" >&2; exit 1; }
status=0
while IFS=$'\t' read -r program filter environment; do
  variables=()
  [ -z "$environment" ] || IFS=$'\x1f' read -r -a variables <<<"$environment"
  if ! "${run[@]}" env "${variables[@]}" "$program" --gtest_brief=1 --gtest_filter="$filter"; then
    echo "FAILED: $program" >&2
    status=1
  fi
done <<<"$programs"
exit "$status"
