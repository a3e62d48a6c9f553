#!/usr/bin/env python3
"""The private scheduler script (scripts/private-cupsd.sh) and the installed tree it is given:
a root named by a relative path still runs its filter (a job printed through a stand-in filter
comes out), and a root or filter directory it cannot use is refused with a message before any
scheduler starts.

    private_cupsd_test.py SCRIPT
"""
import os
import subprocess
import sys
import tempfile
import time

FILTER_DIR = "/usr/lib/cups/filter"
STAND_IN = "orv-stand-in"

PPD = f"""*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "STANDIN.PPD"
*Manufacturer: "Test"
*Product: "(Stand-in)"
*ModelName: "Stand-in"
*ShortNickName: "Stand-in"
*NickName: "Stand-in"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/vnd.cups-postscript 0 {STAND_IN}"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
"""

# The stand-in filter marks what it passes on, so that the printed bytes show it ran.
FILTER = """#!/bin/sh
echo "%stand-in filter ran"
if [ $# -ge 6 ]; then exec cat "$6"; fi
exec cat
"""


def run(args, cwd, env=None):
    return subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, check=False)


def make_root(scratch):
    """An installed tree with the stand-in filter, open to the print system's user as an
    installed package is (the scheduler, started as root, runs filters as that user)."""
    os.chmod(scratch, 0o755)
    filters = os.path.join(scratch, "root") + FILTER_DIR
    os.makedirs(filters, mode=0o755)
    for level in ("root", "root/usr", "root/usr/lib", "root/usr/lib/cups", "root/usr/lib/cups/filter"):
        os.chmod(os.path.join(scratch, level), 0o755)
    program = os.path.join(filters, STAND_IN)
    with open(program, "w", encoding="utf-8") as out:
        out.write(FILTER)
    os.chmod(program, 0o755)
    with open(os.path.join(scratch, "stand-in.ppd"), "w", encoding="utf-8") as out:
        out.write(PPD)
    with open(os.path.join(scratch, "page.ps"), "w", encoding="utf-8") as out:
        out.write("%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\nshowpage\n%%EOF\n")
    return program


def relative_root_prints(script):
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        program = make_root(scratch)
        cupsd = os.path.join(scratch, "cupsd")
        started = run(["bash", script, "start", "cupsd", "root", FILTER_DIR], cwd=scratch)
        if started.returncode != 0:
            return [f"start with the relative root failed ({started.returncode}):\n{started.stderr}"]
        try:
            link = os.path.join(cupsd, "bin", "filter", STAND_IN)
            if os.path.realpath(link) != os.path.realpath(program):
                failures.append(f"the filter link {link} leads to {os.path.realpath(link)}, not {program}")
            with open(os.path.join(cupsd, "etc", "cups-files.conf"), encoding="utf-8") as conf:
                if f"SetEnv ORVALEN_TEST_ROOT {os.path.join(scratch, 'root')}\n" not in conf.read():
                    failures.append("the filters' package root is not the root's absolute path")
            env = dict(os.environ, CUPS_SERVER=os.path.join(cupsd, "cups.sock"))
            out = os.path.join(cupsd, "out")
            added = run(["lpadmin", "-p", "standin", "-E", "-v", "orvcapture:" + out, "-P", "stand-in.ppd"],
                        cwd=scratch, env=env)
            queued = run(["lp", "-d", "standin", "page.ps"], cwd=scratch, env=env)
            if added.returncode != 0 or queued.returncode != 0:
                return failures + [f"queue or job refused:\n{added.stderr}{queued.stderr}"]
            printed = os.path.join(out, "job-1.prn")
            deadline = time.monotonic() + 30
            while not os.path.exists(printed) and time.monotonic() < deadline:
                time.sleep(0.2)
            if not os.path.exists(printed):
                failures.append("the job through the relative root's filter was not printed in 30 s")
            else:
                with open(printed, encoding="latin-1") as job:
                    if "%stand-in filter ran" not in job.read():
                        failures.append("the printed job did not pass through the stand-in filter")
        finally:
            run(["bash", script, "stop", "cupsd"], cwd=scratch)
    return failures


# (what, arguments after "start DIR", status, words of the message)
REFUSED = [
    ("a root without a filter directory", ["root"], 2, "usage:"),
    ("a relative filter directory", ["root", "usr/lib/cups/filter"], 2, "not an absolute path"),
    ("a root that does not exist", ["no-such-root", FILTER_DIR], 1, "no-such-root/usr/lib/cups/filter is not"),
    ("a filter directory not in the root", ["root", "/usr/lib/other"], 1, "root/usr/lib/other is not"),
]


def refusals(script):
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        make_root(scratch)
        for what, args, status, words in REFUSED:
            cupsd = os.path.join(scratch, "cupsd")
            result = run(["bash", script, "start", "cupsd", *args], cwd=scratch)
            if result.returncode != status or words not in result.stderr:
                failures.append(f"{what}: status {result.returncode}, message {result.stderr!r}; "
                                f"expected status {status} and {words!r}")
            if os.path.exists(os.path.join(cupsd, "cupsd.pid")):
                failures.append(f"{what}: a scheduler was started")
                run(["bash", script, "stop", "cupsd"], cwd=scratch)
    return failures


def main():
    script = sys.argv[1]
    failures = refusals(script) + relative_root_prints(script)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
