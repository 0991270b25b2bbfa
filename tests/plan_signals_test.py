#!/usr/bin/env python3
"""A signal that ends groove-plan while it writes a file: SIGINT, SIGTERM
and SIGHUP each arrive while a million-row CSV is going into its temporary
file beside the target. The process must end by that signal, leave no
temporary file, and leave the old file whole."""
import os
import signal
import subprocess
import sys
import tempfile
import time

PROGRAM = os.path.abspath(sys.argv[1])
OLD = b"old\n"
# 90 / 0.0001 + 1 stops: about a million rows, some seconds of writing.
ARGUMENTS = ["-f", "csv", "--step-deg", "0.0001", "--od", "2", "-o", "out.csv"]
failures = []
passed = 0


def check(condition, what):
    global passed
    if condition:
        passed += 1
    else:
        failures.append(what)
        print("FAILED:", what)


def temporaries(directory):
    return [name for name in os.listdir(directory) if name != "out.csv"]


def default_signals():
    # The handlers must be installed, so none of the signals may come in
    # ignored from whatever runs the tests.
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, signal.SIG_DFL)


def signal_while_writing(number):
    name = signal.Signals(number).name
    with tempfile.TemporaryDirectory() as directory:
        with open(os.path.join(directory, "out.csv"), "wb") as f:
            f.write(OLD)
        process = subprocess.Popen([PROGRAM] + ARGUMENTS, cwd=directory, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   preexec_fn=default_signals)
        deadline = time.monotonic() + 60
        # The temporary file exists from the open until the rename; once it
        # has grown, the program is in the middle of writing.
        writing = False
        while process.poll() is None and time.monotonic() < deadline:
            names = temporaries(directory)
            if names and os.path.getsize(os.path.join(directory, names[0])) > 0:
                writing = True
                break
            time.sleep(0.002)
        check(writing, f"{name}: the program was seen writing its temporary file")
        if process.poll() is None:
            process.send_signal(number)
        try:
            process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        check(process.returncode == -number,
              f"{name}: ended by the signal (status {process.returncode})")
        check(temporaries(directory) == [],
              f"{name}: no temporary file left ({temporaries(directory)})")
        with open(os.path.join(directory, "out.csv"), "rb") as f:
            check(f.read() == OLD, f"{name}: the old file is whole")


for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    signal_while_writing(number)

print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
