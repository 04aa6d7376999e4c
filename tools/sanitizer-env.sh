# Sourced by tools/sanitize.sh and tools/fuzz.sh: what the sanitizers leave
# alone is listed once, in tools/lsan.supp (leaks that fontconfig and other
# system libraries keep on purpose) and tools/ubsan.supp.
tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export LSAN_OPTIONS="suppressions=$tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$tools/ubsan.supp"
unset tools
