"""The G-code programs the man page and the README show are the ones
groove-plan writes for the commands shown beside them, byte for byte, so
that a change of the program cannot leave its documents showing another;
the man page describes every option --help lists, and no other.

Usage: plan_examples_test.py GROOVE_PLAN SOURCE_DIRECTORY [--update]

--update writes the programs groove-plan writes now into both documents in
place of those shown (read the difference before committing it); the
README's sentence of cycle times is left to be mended by hand."""
import os
import re
import shlex
import subprocess
import sys

from plan_tools import run_plan

PLAN = sys.argv[1]
SOURCE = sys.argv[2]
UPDATE = sys.argv[3:] == ["--update"]
failures = []


def unroff(text):
    return text.replace("\\-", "-").replace("\\e", "\\").replace("\\&", "")


def man_page_examples():
    """(command, program) for each example of the man page: a .B command
    line, then the program in the .nf block after it."""
    with open(os.path.join(SOURCE, "groove-plan.1")) as page:
        text = page.read()
    found = re.findall(r"^\.B (groove\\-plan \\-f gcode[^\n]*)\n\.RE\n.*?\.nf\n\.ft CW\n(.*?)\.ft\n\.fi\n",
                       text, re.M | re.S)
    return [(unroff(command), unroff(program)) for command, program in found]


def roff(text):
    lines = text.replace("\\", "\\e").replace("-", "\\-").splitlines(keepends=True)
    return "".join("\\&" + line if line.startswith((".", "'")) else line for line in lines)


def update_documents():
    """Both documents with each program shown replaced by what groove-plan writes."""
    man_path = os.path.join(SOURCE, "groove-plan.1")
    with open(man_path) as page:
        text = page.read()

    def man_block(match):
        program = run_plan(PLAN, shlex.split(unroff(match.group(2)))[1:])
        return match.group(1) + roff(program) + match.group(4)
    text = re.sub(r"(^\.B (groove\\-plan \\-f gcode[^\n]*)\n\.RE\n.*?\.nf\n\.ft CW\n)(.*?)(\.ft\n\.fi\n)",
                  man_block, text, flags=re.M | re.S)
    with open(man_path, "w") as page:
        page.write(text)
    readme_path = os.path.join(SOURCE, "README.md")
    with open(readme_path) as readme:
        text = readme.read()

    def readme_block(match):
        program = run_plan(PLAN, shlex.split(match.group(2))[1:])
        return match.group(1) + "".join("    " + line + "\n" for line in program.splitlines())
    text = re.sub(r"(`(groove-plan -f gcode[^`]*)`[^\n]*\n(?:[^\n]*\n)*?\n)((?:    [^\n]*\n)+)", readme_block, text)
    with open(readme_path, "w") as readme:
        readme.write(text)


def readme_examples():
    """(command, program) for the README's: the command in backticks, then
    its program indented by four blanks."""
    with open(os.path.join(SOURCE, "README.md")) as readme:
        text = readme.read()
    found = re.findall(r"`(groove-plan -f gcode[^`]*)`[^\n]*\n(?:[^\n]*\n)*?\n((?:    [^\n]*\n)+)", text)
    return [(command, "".join(line[4:] + "\n" for line in block.splitlines())) for command, block in found]


if UPDATE:
    update_documents()
examples = [("groove-plan.1", *pair) for pair in man_page_examples()] + \
           [("README.md", *pair) for pair in readme_examples()]
if len([e for e in examples if e[0] == "groove-plan.1"]) < 3 or not any(e[0] == "README.md" for e in examples):
    sys.exit(f"FAIL: found {len(examples)} examples; expected the man page's three and the README's")
for document, command, shown in examples:
    written = run_plan(PLAN, shlex.split(command)[1:])
    if written != shown:
        failures.append(f"{document}: `{command}` writes another program than the one shown")
# Every format groove-plan writes is named where a reader first looks: the
# man page's description and the package's.
with open(os.path.join(SOURCE, "groove-plan.1")) as page:
    description = page.read().split(".SH DESCRIPTION", 1)[1].split(".PP", 1)[0]
with open(os.path.join(SOURCE, "cmake", "packaging.cmake")) as packaging:
    package = packaging.read().split("CPACK_COMPONENT_PROGRAMS_DESCRIPTION", 1)[1].split("\")\n", 1)[0]
for where, said in (("groove-plan.1's description", description), ("the package's description", package)):
    for format_name in ("table", "CSV", "G-code", "SVG", "DXF"):
        if format_name not in said:
            failures.append(f"{where} does not name the {format_name} format")

# The options the man page describes (each the head of a .TP entry) are
# the ones --help lists, which are the program's table of options.
with open(os.path.join(SOURCE, "groove-plan.1")) as page:
    heads = re.findall(r"^\.TP\n(.*)$", page.read(), re.M)
described = {unroff(name) for head in heads
             for name in re.findall(r"(?<![\w\\])(?:\\-){1,2}[A-Za-z](?:[a-z]|\\-(?=[a-z]))*", head)}
listed = {name for names in re.findall(r"^  ((?:-\w,)?--[a-z-]+)",
                                      subprocess.run([PLAN, "--help"], capture_output=True, text=True,
                                                     check=True).stdout, re.M)
          for name in names.split(",")}
for name in sorted(listed - described):
    failures.append(f"groove-plan.1 does not describe {name}, which --help lists")
for name in sorted(described - listed):
    failures.append(f"groove-plan.1 describes {name}, which --help does not list")

# The README's times of its example by either strategy are the headers'.
with open(os.path.join(SOURCE, "README.md")) as readme:
    said = re.search(r"The README's example above takes (.+?) rough-finish and (.+?)\s+as plunges",
                     readme.read(), re.S)
if said is None:
    failures.append("README.md: the sentence with its example's two cycle times is missing")
else:
    command = readme_examples()[0][0]
    for strategy, shown in zip(("rough-finish", "plunge"), said.groups()):
        written = run_plan(PLAN, shlex.split(command)[1:] + ["--strategy", strategy])
        time = re.search(r"\(CYCLE TIME ABOUT (?:0 MIN )?(.+?), RAPIDS", written).group(1)
        if time.lower().lstrip("0") != " ".join(shown.split()).lstrip("0"):
            failures.append(f"README.md: its example takes {time.lower()} with --strategy {strategy}, "
                            f"the README says {shown}")
if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(examples)} documented programs are what groove-plan writes")
