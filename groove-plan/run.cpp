#include "groove-plan/run.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "block_output/block_output.hpp"
#include "conio/conio.hpp"
#include "groove-plan/escaped_text.hpp"
#include "groove-plan/lathe_program.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/numbers.hpp"
#include "groove-plan/options.hpp"
#include "groove-plan/writers.hpp"
#include "platform/files.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

static_assert(LONGEST_REFUSAL >= platform::PATH_TEXT_SIZE + 256, "a refusal holds a whole path");

// Lives for the run: the output's block is large.
block_output::file output;
groove_plan planned;

bool to_standard_output(const char* name) { return name == nullptr || std::strcmp(name, "-") == 0; }

// -o names a FIFO that nobody reads yet: the wait is told, not silent.
void tell_waiting_for_reader(const char* name) {
    char line[LONGEST_REFUSAL];
    conio::format(line, sizeof line, text::WAITING_FOR_READER, name, platform::READER_WAIT_SECONDS);
    static char shown[4 * LONGEST_REFUSAL + 1];
    escape_controls(shown, sizeof shown, line);
    std::fprintf(stderr, text::REFUSAL, shown);
}

// Nothing is made at the output's name until the whole output is written,
// so a run that fails leaves no new empty file behind.
bool open_output(const plan_options& options) {
    if (to_standard_output(options.output)) return block_output::open_standard(output);
    platform::output_request request;
    request.opening = platform::output_opening::replace_at_commit;
    request.replace_read_only = options.force;
    request.replace_linked = options.force;
    request.waiting_for_reader = tell_waiting_for_reader;
    return block_output::open(output, options.output, request);
}

int not_written(const char* name) {
    // Standard output into a pipe whose reader has gone, as under `head`:
    // the reader wanted no more, so the status tells it and nothing is said.
    if (to_standard_output(name) && output.error == EPIPE) return EXIT_NOT_WRITTEN;
    char line[LONGEST_REFUSAL];
    if (output.output.refused == platform::output_refusal::read_only) {
        conio::format(line, sizeof line, text::READ_ONLY, name);
    } else if (output.output.refused == platform::output_refusal::linked) {
        conio::format(line, sizeof line, text::HARD_LINKED, name);
    } else if (output.output.refused == platform::output_refusal::no_reader) {
        conio::format(line, sizeof line, text::NO_READER, name, platform::READER_WAIT_SECONDS);
    } else {
        conio::format(line, sizeof line, text::WRITE_FAILED,
                      to_standard_output(name) ? text::STANDARD_OUTPUT : name,
                      std::strerror(output.error));
    }
    return refuse(EXIT_NOT_WRITTEN, line);
}

}  // namespace

int run_options(const plan_options& options) {
    const refusal why = make_plan(options, planned);
    if (why.status != EXIT_WRITTEN) return refuse(why.status, why.line);
    if (options.format == output_format::gcode) {
        const deep_plunge deep = deep_plunge_of(planned);
        if (deep.peck > 0) {
            std::fprintf(stderr, text::DEEP_PLUNGE_NOTE, figure(deep.depth, 0).text, planned.unit,
                         figure(deep.peck, 0).text);
        }
    }
    if (planned.no_program.status == EXIT_WRITTEN) note_unused_step(options);
    if (!open_output(options)) return not_written(options.output);
    switch (options.format) {
        case output_format::table: write_table(planned, output); break;
        case output_format::csv: write_csv(planned, output); break;
        case output_format::gcode: write_gcode(planned, output); break;
        case output_format::svg: write_svg(planned, output); break;
        case output_format::cutpath: write_cutpath(planned, output); break;
        case output_format::dxf: write_dxf(planned, output); break;
    }
    if (!block_output::close(output)) return not_written(options.output);
    return EXIT_WRITTEN;
}

int run_request(const request_field* fields, std::size_t count) {
    plan_options options;
    const int status = map_request(fields, count, options);
    if (status != EXIT_WRITTEN) return status;
    return run_options(options);
}

}  // namespace plan
