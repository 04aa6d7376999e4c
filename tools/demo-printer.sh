# Sourced by the demo and the benchmark scripts (bench/bench-drive.sh). Every
# output of the program, a PDF too, needs a chosen printer. When no printer is
# installed, a print scheduler of our own (root only) offers "Demo-Drucker",
# which prints into a file below the given directory; CUPS_SERVER then points
# at it.

DEMO_CUPSD_PID=""

start_demo_printer() {
  local dir="$1"
  if lpstat -e 2>/dev/null | grep -q . || [ "$(id -u)" != 0 ]; then return 0; fi
  rm -rf "$dir" && mkdir -p "$dir"/{spool,state,cache,tmp,log,out}
  # The filters run as lp and write into out/.
  chmod 755 "$dir" && chmod 777 "$dir/out"
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
StateDir $dir/state
CacheDir $dir/cache
TempDir $dir/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root
CONF
  cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
  /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" &
  DEMO_CUPSD_PID=$!
  export CUPS_SERVER="$dir/cups.sock"
  # lpstat -r succeeds either way; only its text tells whether the scheduler listens.
  for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q "scheduler is running" && break; sleep 0.1; done
  lpadmin -p Demo-Drucker -E -v "file://$dir/out/Demo-Drucker.pdf" -P demo/Demo-Drucker.ppd
  lpadmin -d Demo-Drucker
}

stop_demo_printer() {
  [ -z "$DEMO_CUPSD_PID" ] || { kill "$DEMO_CUPSD_PID" 2>/dev/null; wait "$DEMO_CUPSD_PID" 2>/dev/null; } || true
  DEMO_CUPSD_PID=""
}
