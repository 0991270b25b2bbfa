#!/usr/bin/env python3
"""The groove program in a pseudo-terminal: the prompts show before input is
awaited, the key is read without Enter and without echo, and the terminal
modes are the same after a normal run and after a signal at the key prompt
as before it."""
import os
import pty
import select
import signal
import sys
import tempfile
import termios
import time

PROGRAM = os.path.abspath(sys.argv[1])
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def read_until(fd, text, seen, limit=10.0):
    deadline = time.monotonic() + limit
    while text not in seen[0]:
        left = deadline - time.monotonic()
        if left <= 0:
            return False
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            return False
        try:
            chunk = os.read(fd, 4096)
        except OSError:
            return False
        if not chunk:
            return False
        seen[0] += chunk
    return True


def start(directory):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(directory)
        os.execv(PROGRAM, [PROGRAM])
    return pid, fd


def finish(pid, fd):
    seen = [b""]
    read_until(fd, b"\0never", seen, limit=2.0)
    _, status = os.waitpid(pid, 0)
    return status, seen[0]


def normal_run():
    with tempfile.TemporaryDirectory() as directory:
        pid, fd = start(directory)
        before = termios.tcgetattr(fd)
        seen = [b""]
        check(read_until(fd, b"Groove radius [1 in] ? ", seen), "first question shown before input")
        check(b"\x1b[2J\x1b[H" in seen[0] and b"\x1b[0;93;42m" in seen[0],
              "screen cleared in bright yellow on green")
        os.write(fd, b"\r")
        check(read_until(fd, b"Lathe tool diameter [0.25 in] ? ", seen), "second question")
        os.write(fd, b"\r")
        check(read_until(fd, b"[A]ngular or (L)inear increment ? ", seen), "key prompt")
        time.sleep(0.2)
        during = termios.tcgetattr(fd)
        check(not (during[3] & termios.ECHO) and not (during[3] & termios.ICANON),
              "echo and canonical mode off at the key")
        check(during[3] & termios.ISIG, "signal keys still on at the key")
        mark = len(seen[0])
        os.write(fd, b"l")  # no Enter
        check(read_until(fd, b"Linear increment [0.0625 in] ? ", seen), "key taken without Enter")
        check(b"l" not in seen[0][mark:].replace(b"Linear increment", b""), "key not echoed")
        after_key = termios.tcgetattr(fd)
        check(after_key == before, "modes restored right after the key")
        os.write(fd, b"\r")
        status, rest = finish(pid, fd)
        check(b"Your data is on: CUTPATH.OUT" in rest, "closing message")
        check(os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, "status 0")
        with open(os.path.join(directory, "CUTPATH.OUT"), "rb") as table:
            check(len(table.read()) == 318, "318-byte table")


def signal_at_key(send, expected_signal, name):
    with tempfile.TemporaryDirectory() as directory:
        pid, fd = start(directory)
        before = termios.tcgetattr(fd)
        seen = [b""]
        read_until(fd, b"Groove radius", seen)
        os.write(fd, b"\r\r")
        check(read_until(fd, b"increment ? ", seen), name + ": key prompt")
        time.sleep(0.2)
        send(pid, fd)
        status, _ = finish(pid, fd)
        check(os.WIFSIGNALED(status) and os.WTERMSIG(status) == expected_signal,
              name + ": ended by the same signal")
        check(termios.tcgetattr(fd) == before, name + ": terminal modes restored")


normal_run()
signal_at_key(lambda pid, fd: os.write(fd, b"\x03"), signal.SIGINT, "Ctrl-C")
signal_at_key(lambda pid, fd: os.write(fd, b"\x1c"), signal.SIGQUIT, "Ctrl-\\")
signal_at_key(lambda pid, fd: os.kill(pid, signal.SIGTERM), signal.SIGTERM, "SIGTERM")
signal_at_key(lambda pid, fd: os.kill(pid, signal.SIGHUP), signal.SIGHUP, "SIGHUP")

print(f"{0 if failures else 1} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
