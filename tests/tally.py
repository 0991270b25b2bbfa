"""The tally of a test script's checks: each failure named as it happens,
then a summary line and the exit status."""
import sys

failures = []
passed = 0


def check(condition, what):
    global passed
    if condition:
        passed += 1
    else:
        failures.append(what)
        print("FAILED:", what)


def end_with_tally():
    print(f"{passed} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)
