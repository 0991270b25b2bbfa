// Runs requests through the page's module (groove-plan-module.js) in node:
// the same function the page calls, its output and its standard error.
"use strict";

async function loadModule(modulePath) {
  const errors = [];
  const factory = require(modulePath);
  const module = await factory({
    print: () => {},
    printErr: (line) => errors.push(line),
  });
  return { module, errors };
}

// fields: [[name, value], ...], a flag's value null. Gives the status, the
// output's bytes and standard error's text.
function runRequest(loaded, fields) {
  const { module, errors } = loaded;
  errors.length = 0;
  const held = [];
  const text = (value) => {
    const size = module.lengthBytesUTF8(value) + 1;
    const at = module._malloc(size);
    module.stringToUTF8(value, at, size);
    held.push(at);
    return at;
  };
  const names = module._malloc(4 * Math.max(fields.length, 1));
  const values = module._malloc(4 * Math.max(fields.length, 1));
  fields.forEach(([name, value], index) => {
    module.HEAPU32[(names >> 2) + index] = text(name);
    module.HEAPU32[(values >> 2) + index] = text(value === null ? "" : value);
  });
  const status = module._groove_plan_request(names, values, fields.length);
  const at = module._groove_plan_output();
  const size = module._groove_plan_output_size();
  const output = Buffer.from(module.HEAPU8.subarray(at, at + size));
  held.forEach((pointer) => module._free(pointer));
  module._free(names);
  module._free(values);
  const stderr = errors.map((line) => line + "\n").join("");
  return { status, output: status === 0 ? output : Buffer.alloc(0), stderr };
}

// The command line of a request: a flag alone, a pair's two numbers as two
// arguments.
function commandLine(fields) {
  const argv = [];
  for (const [name, value] of fields) {
    argv.push(name);
    if (value !== null) argv.push(...(value.includes(" ") ? value.split(" ") : [value]));
  }
  return argv;
}

module.exports = { loadModule, runRequest, commandLine };
