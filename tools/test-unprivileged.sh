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
# Left out as well, since none of them checks permissions: the font test (it needs
# the private font configuration that ctest gives it), the X server tests (their
# own server), the install test (it installs into the root-owned build tree) and
# the print-server test (it starts print schedulers).
done < <(find build/tests -type f -executable \( -name '*_test' -o -name '*_tests' \) \
           ! -name billfont_test ! -name '*x11*' ! -name install_test \
           ! -name printserver_test | sort)
exit "$status"
