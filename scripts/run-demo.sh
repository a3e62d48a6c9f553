#!/usr/bin/env bash
# Installs what is needed, builds the package and runs its main job: a sample PostScript document
# printed through gdi-filter with the sample colour model GC7350, under a private CUPS scheduler
# (so the queue's PPD code goes into the job as under a real queue), the printer stream decoded,
# and a PNG picture of each printed page written beside it.
#
# Everything goes under build/demo/: root/ (the package installed as on a user's machine),
# page-stream.prn (what the printer would receive), page-NNN.png (what it would print) and
# printer-setup.png. The private scheduler runs in a scratch directory of its own under /tmp,
# removed at the end (its log is kept as build/demo/cupsd-error_log): a Unix socket's path is
# limited to about a hundred characters, which a checkout's own path can use up. The scheduler runs
# the filters as the print system's user (lp), who may not enter the checkout (root's home, a
# mktemp -d directory), so the package it runs is a second install in that scratch directory,
# readable by every user as an installed package is. Nothing else outside the build tree is
# touched.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
demo=$build/demo
document=$here/tests/e2e/docs/colour-pages.ps
queue=demo

echo "The demo prints the sample colour document on a GC7350 queue of a private CUPS scheduler and"
echo "pictures the printed pages and the settings program. First it installs the Debian packages the"
echo "project needs (when missing) and builds the package with its tests, into"
echo "  $build"
echo "which takes about 5 minutes on two cores the first time (later runs rebuild what changed)."
echo "Its outputs will be in"
echo "  $demo"
echo "page-stream.prn (the printer's bytes), page-NNN.png (each printed page) and printer-setup.png"
echo "(the settings program with the queue loaded)."

echo "Checking the packages the project needs, then building..."
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" "$build"
echo "Built. The programs are in $build."

rm -rf "$demo"
mkdir -p "$demo"
chmod 0755 "$demo"
DESTDIR=$demo/root cmake --install "$build" > "$demo/install.log"
# The installed programs know only the system's locations; their test-root twins find the package
# under $demo/root, so that the demo touches nothing outside the build tree.
DESTDIR=$demo/root cmake --install "$build" --component orv-test-root >> "$demo/install.log"
echo "Installed the package into $demo/root (see $demo/install.log)."

filterdir=$(sed -n 's/^ORV_CUPS_FILTER_DIR:PATH=//p' "$build/CMakeCache.txt")
ppddir=$(sed -n 's/^ORV_CUPS_PPD_DIR:PATH=//p' "$build/CMakeCache.txt")
if [ ! -x "$demo/root$filterdir/gdi-filter" ]; then
  echo "NOT DONE: the build has no gdi-filter program yet, so no page could be printed."
  echo "What exists was built and installed; nothing was printed and no picture was made."
  exit 0
fi

# The scratch directory: the scheduler's own (cupsd/, with its socket, where the path is short
# whatever the checkout's is) and the package it runs (root/), every level open to every user.
scratch=$(mktemp -d /tmp/orv-demo.XXXXXX)
cupsd_dir=$scratch/cupsd
kept_log=$demo/cupsd-error_log
keep_log() {
  cp "$cupsd_dir/log/error_log" "$kept_log" 2> /dev/null || true
}
stop_cupsd() {
  bash "$here/scripts/private-cupsd.sh" stop "$cupsd_dir"
  keep_log
  rm -rf "$scratch"
}
trap stop_cupsd EXIT
chmod 0755 "$scratch"
(
  umask 022
  DESTDIR=$scratch/root cmake --install "$build"
  DESTDIR=$scratch/root cmake --install "$build" --component orv-test-root
) >> "$demo/install.log"
bash "$here/scripts/private-cupsd.sh" start "$cupsd_dir" "$scratch/root" "$filterdir" > /dev/null
export CUPS_SERVER=$cupsd_dir/cups.sock
stream=$demo/page-stream.prn
lpadmin -p "$queue" -E -v "file://$stream" -P "$demo/root$ppddir/GC7350.ppd" 2> /dev/null
job=$(lp -d "$queue" -t "Orvalen demo" "$document" | sed -n 's/^request id is [^ ]*-\([0-9]*\) .*/\1/p')
echo "Printing $document on the GC7350 sample queue (job $job)..."

# The job's end: the scheduler's own line for it in its log ("Job completed.", or that it was
# stopped, aborted, canceled or held), or the job gone from the queue's list of unfinished jobs. A
# job whose filter fails is stopped and stays on that list, so the list alone would not tell it.
log=$cupsd_dir/log/error_log
pid=$(cat "$cupsd_dir/cupsd.pid")
ended=""
for _ in $(seq 1 600); do
  if grep -qE "\[Job $job\] Job (completed|stopped|aborted|canceled|held)" "$log"; then
    ended=yes
    break
  fi
  if listing=$(lpstat -o "$queue" 2> /dev/null) && ! grep -q "^$queue-$job " <<< "$listing"; then
    ended=yes
    sleep 1 # the last lines of its log
    break
  fi
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.5
done
# The scheduler's lines for the job that match $1, their prefixes cut, empty ones left out and the
# scratch log's path replaced by the kept copy, which outlives the scratch directory.
job_lines() {
  grep "\[Job $job\]" "$log" | grep -E "$1" | sed -e 's/^. \[[^]]*\] \[Job [0-9]*\] /  /' \
    -e "s|$log|$kept_log|g" | grep -vE '^  (\(PID [0-9]+\))? *$' | tail -n 20 || true
}
failed_lines='^E |PID [0-9]+ \(.*\) (stopped with status|crashed on signal)'
if ! grep -q "\[Job $job\] Job completed" "$log"; then
  keep_log
  if [ -n "$ended" ]; then
    echo "NOT DONE: the job failed; the scheduler's log says:"
  elif kill -0 "$pid" 2> /dev/null; then
    echo "NOT DONE: the job had not ended after 5 minutes; the scheduler's log says so far:"
  else
    echo "NOT DONE: the scheduler ended before the job; its log says:"
  fi
  job_lines "$failed_lines"
  echo "The scheduler's whole log: $kept_log"
  exit 1
fi
if [ ! -s "$stream" ]; then
  keep_log
  echo "NOT DONE: the job completed but the filter wrote no printer stream; its log lines:"
  job_lines "$failed_lines"
  echo "The scheduler's whole log: $kept_log"
  exit 1
fi

# The planes of every page, then one picture per page: cyan, magenta and yellow take away red,
# green and blue, black takes away all three.
mkdir -p "$demo/planes"
set +e
"$build/tools/stream-decoder/orv-stream-decode" -o "$demo/planes/page" "$stream" > "$demo/stream-summary.txt"
decoded=$?
set -e
pages=0
for black in "$demo"/planes/page-page*-black.pbm; do
  [ -e "$black" ] || continue
  base=${black%-black.pbm}
  picture=$demo/page-${base##*-page}.png
  if [ -e "$base-cyan.pbm" ] && [ -e "$base-magenta.pbm" ] && [ -e "$base-yellow.pbm" ]; then
    for pair in r:cyan g:magenta b:yellow; do
      pamarith -and "$base-${pair#*:}.pbm" "$black" | pamdepth 255 2> /dev/null > "$demo/planes/${pair%%:*}.pgm"
    done
    rgb3toppm "$demo/planes/r.pgm" "$demo/planes/g.pgm" "$demo/planes/b.pgm" | pnmtopng > "$picture" 2> /dev/null
  else
    pnmtopng "$black" > "$picture" 2> /dev/null
  fi
  pages=$((pages + 1))
done
rm -f "$demo"/planes/[rgb].pgm

# The settings program's main window with the colour queue loaded, pictured on a headless display:
# the installed printer-setup is driven through its window by the end-to-end tests' GTK module.
program_dir=$(sed -n 's/^inline constexpr const char kUserProgramDir\[\] = "\(.*\)";/\1/p' "$here/core/InstallPaths.h")
setup=$demo/root${program_dir}printer-setup
driver=$(find "$build/tests" -name 'liborvsetupdriver.so' 2> /dev/null | head -n 1)
shot=$demo/printer-setup.png
if [ -x "$setup" ] && [ -n "$driver" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" env GTK_MODULES="$driver" LANG=C \
    ORVALEN_TEST_ROOT="$demo/root" ORV_SETUP_DRIVE="select=$queue;wait=500;shot=$shot;cancel" \
    timeout 60 "$setup" > "$demo/printer-setup.log" 2>&1 || true
fi
if [ -s "$shot" ]; then
  echo "The settings program with the $queue queue loaded: $shot"
else
  echo "NOT DONE: no picture of the settings program was made (see $demo/printer-setup.log)."
fi

echo "Printer stream: $stream ($(stat -c %s "$stream") bytes); summary in $demo/stream-summary.txt."
if [ "$decoded" -ne 0 ]; then
  echo "NOT DONE: the printer stream is malformed (see the summary); pictures were made of the pages before the fault."
fi
echo "Pictures of the $pages printed page(s): $demo/page-*.png"
[ "$decoded" -eq 0 ]
