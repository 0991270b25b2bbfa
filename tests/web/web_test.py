"""Builds the browser page with emscripten (into BUILD/web, as the preset
web does) and runs one of its node tests against the native groove-plan:
request_test.js (the module against the command line) or page_test.js
(the page in headless Chromium, its screenshot written to SCREENSHOT). Skipped when
emscripten or node is missing, unless GROOVE_REQUIRE_TOOLS=1.

Usage: web_test.py SOURCE BUILD PROGRAM TEST.js [SCREENSHOT]"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from plan_tools import need  # noqa: E402


def page_driver(web):
    """The folder whose node_modules holds puppeteer-core: tests/web's, where
    tools/install-deps web put it, else one in the build tree that npm
    fills once from tests/web/package.json (a fresh clone has neither)."""
    here = os.path.dirname(os.path.abspath(__file__))
    if os.path.isdir(os.path.join(here, "node_modules", "puppeteer-core")):
        return here
    driver = os.path.join(web, "page-driver")
    if os.path.isdir(os.path.join(driver, "node_modules", "puppeteer-core")):
        return driver
    npm = need("npm", "npm")
    os.makedirs(driver, exist_ok=True)
    with open(os.path.join(here, "package.json"), encoding="utf-8") as source, \
            open(os.path.join(driver, "package.json"), "w", encoding="utf-8") as copy:
        copy.write(source.read())
    run = subprocess.run([npm, "install", "--no-audit", "--no-fund", "--silent"], cwd=driver,
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.exit(f"FAIL: npm install of the page test's puppeteer-core: {run.stderr[-2000:]}")
    return driver


def main():
    source, build, program, test = sys.argv[1:5]
    node = need("node", "nodejs")
    emcmake = need("emcmake", "emscripten")
    web = os.path.join(build, "web")
    configure = [emcmake, "cmake", "-S", source, "-B", web, "-DCMAKE_BUILD_TYPE=MinSizeRel",
                 "-DGROOVE_HARDENING=OFF", "-DBUILD_TESTING=OFF", "-DGROOVE_WARNINGS_AS_ERRORS=ON"]
    for step in (configure, ["cmake", "--build", web, "-j", str(os.cpu_count() or 2)]):
        run = subprocess.run(step, capture_output=True, text=True, check=False)
        if run.returncode != 0:
            sys.exit(f"FAIL: {' '.join(step)}: status {run.returncode}\n{run.stdout[-4000:]}{run.stderr[-4000:]}")
    module = os.path.join(web, "groove-plan", "web", "groove-plan-module.js")
    page = os.path.join(web, "groove-plan", "web", "groove-plan.html")
    environment = dict(os.environ)
    if os.path.basename(test) == "page_test.js":
        environment["GROOVE_PAGE_DRIVER"] = page_driver(web)
    run = subprocess.run([node, test, module, program, page, *sys.argv[5:]], env=environment,
                         check=False)
    sys.exit(run.returncode)


main()
