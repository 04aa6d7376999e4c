#!/usr/bin/env bash
# Runs the built test programs again as an ordinary user, leaving out the tests
# that start a private print scheduler. Root passes every permission check, so
# the tests of read-only files only really run like this. Run after
# tools/build.sh; as root it creates the system user "lumotest" when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
filter='-Printing.*:ReportAllPrinters.*:DMReportDruckTest.*'
run=()
if [ "$(id -u)" -eq 0 ]; then
  user=lumotest
  id -u "$user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  run=(runuser -u "$user" -- env HOME=/nonexistent)
fi
status=0
while IFS= read -r program; do
  if ! "${run[@]}" "$program" --gtest_brief=1 --gtest_filter="$filter"; then
    echo "FAILED: $program" >&2
    status=1
  fi
done < <(find build/tests -type f -executable \( -name '*_test' -o -name '*_tests' \) | sort)
exit "$status"
