// The page's module against the command line: each request of the table
// run through both gives the same status, the same output, byte for byte,
// and the same lines on standard error (refusals and notes).
//
// Usage: node request_test.js MODULE PROGRAM
"use strict";

const path = require("path");
const { spawnSync } = require("child_process");
const { loadModule, runRequest, commandLine } = require("./request_runner.js");

const F = (...pairs) => pairs; // a request: [name, value] pairs

const placedOd = [["--od", "3"], ["--face", "0.5"]];
const placedBore = [["--bore", "2"], ["--face", "0.5"]];
const requests = [];

// Every format, for a plain groove and for one in an outside diameter.
for (const format of ["table", "csv", "gcode", "svg", "cutpath", "dxf"]) {
  requests.push(F(["--format", format]));
  if (format !== "cutpath") requests.push(F(["--format", format], ...placedOd));
}
// Every dialect, with what each needs or takes.
for (const dialect of ["fanuc", "linuxcnc", "g1"]) {
  const feed = dialect === "g1" ? [["--feed-per-min", "4"]] : [];
  requests.push(F(["--format", "gcode"], ["--dialect", dialect], ...feed, ...placedBore));
  requests.push(F(["--format", "gcode"], ["--dialect", dialect], ["--units", "mm"], ["--radius", "20"],
    ["--tool", "5"], ["--od", "80"], ["--face", "10"], ...(dialect === "g1" ? [["--feed-per-min", "100"], ["--end", "stay"]] : [])));
}
requests.push(
  // Tools: a round nose, an insert with its corner.
  F(["--tool", "0.5"], ["--radius", "0.75"], ["--format", "svg"], ...placedOd),
  F(["--insert", "0.125"], ["--corner", "0.01"], ["--format", "table"], ...placedOd),
  F(["--insert", "0.125"], ["--format", "gcode"], ["--strategy", "plunge"], ["--max-finish", "0.05"], ...placedOd),
  // Forms: part arc, convex, ball, several grooves, a centre depth.
  F(["--from-deg", "30"], ["--to-deg", "120"], ["--format", "csv"]),
  F(["--from-deg", "30"], ["--to-deg", "120"], ["--format", "svg"], ...placedOd),
  F(["--shape", "convex"], ["--format", "table"], ...placedOd),
  F(["--ball", "1.5"], ["--format", "gcode"], ["--face", "1"]),
  F(["--ball", "1.5"], ["--neck", "0.8"], ["--format", "svg"]),
  F(["--ball", "1.5"], ["--format", "gcode"], ["--dialect", "linuxcnc"]),
  F(["--shape", "convex"], ["--format", "gcode"], ["--od", "3"], ["--face", "2"]),
  F(["--from-deg", "30"], ["--to-deg", "120"], ["--format", "gcode"], ["--od", "3"], ["--face", "1.5"]),
  F(["--count", "3"], ["--pitch", "2.5"], ["--format", "gcode"], ["--od", "3"], ["--face", "1.5"]),
  F(["--count", "3"], ["--pitch", "2.5"], ["--format", "gcode"], ...placedOd),
  F(["--centre-depth", "0.2"], ["--format", "table"], ...placedOd),
  // Steps.
  F(["--step-x", "0.05"], ["--fit", null]),
  F(["--cusp", "0.001"], ["--flanks", "one"]),
  F(["--max-cut", "0.08"], ["--format", "gcode"], ["--strategy", "plunge"], ...placedOd),
  F(["--step-deg", "10"], ["--format", "gcode"], ...placedOd), // the step's note
  // Machine and placement options.
  F(["--format", "gcode"], ["--css", "400"], ["--max-rpm", "2000"], ["--spindle", "ccw"],
    ["--tool-number", "7"], ["--coolant", "flood"], ["--program-number", "42"],
    ["--index", "6 4"], ["--work-offset", "G55"], ["--optional-stop", null], ["--zref", "left"],
    ["--dial", "radius"], ["--zc", "-1"], ["--stock", "3.2"], ["--peck", "0.05"], ["--dwell", "0.5"],
    ["--clearance", "0.1"], ["--rapid", "200"], ["--decimals", "3"], ...placedOd),
  F(["--format", "table"], ["--strategy", "rough-finish"], ["--stepover", "0.1"], ["--allowance", "0.02"],
    ["--finish-feed", "0.001"], ["--max-finish", "0.04"], ["--approach", "0.01"], ["--finish", "none"],
    ["--reach", "2"], ...placedOd),
  // Refusals: a bad value, a bad word, two of one choice, a needed option
  // missing, impossible geometry, an unknown option.
  F(["--radius", "abc"]),
  F(["--radius", "-1"]),
  F(["--format", "pdf"]),
  F(["--step-x", "0.1"], ["--cusp", "0.001"]),
  F(["--from-deg", "30"]),
  F(["--count", "2"]),
  F(["--tool", "3"], ["--radius", "1"]),
  F(["--tool-number", "100"], ["--format", "gcode"]),
  F(["--reach", "0.1"], ...placedOd),
  F(["--colour", "red"]),
);

async function main() {
  const [modulePath, program] = process.argv.slice(2);
  const loaded = await loadModule(path.resolve(modulePath));
  let passed = 0;
  let failed = 0;
  for (const fields of requests) {
    const argv = commandLine(fields);
    const native = spawnSync(program, argv);
    const page = runRequest(loaded, fields);
    const nativeErr = native.stderr.toString();
    const faults = [];
    if (page.status !== native.status) faults.push(`status ${page.status}, the command line's ${native.status}`);
    if (!page.output.equals(native.stdout)) faults.push(`output of ${page.output.length} bytes, the command line's ${native.stdout.length}`);
    // An option the command line does not know is refused by its parser in
    // its own words: the status is compared, not the text.
    const unknown = fields.some(([name]) => name === "--colour");
    if (!unknown && page.stderr !== nativeErr) faults.push(`standard error ${JSON.stringify(page.stderr)}, the command line's ${JSON.stringify(nativeErr)}`);
    if (faults.length === 0) {
      passed += 1;
    } else {
      failed += 1;
      console.log(`FAIL groove-plan ${argv.join(" ")}: ${faults.join("; ")}`);
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log(`FAIL: ${error.stack}`);
  process.exit(1);
});
