#include "plan/run.hpp"

#include <cstring>

#include "conio/conio.hpp"
#include "plan/messages.hpp"
#include "plan/options.hpp"
#include "plan/writers.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

// Lives for the run: the output's block is large.
output_file output;
groove_plan planned;

int not_written(const output_file& out) {
    char line[PATH_SIZE + 256];
    conio::format(line, sizeof line, text::WRITE_FAILED,
                  out.to_standard_output ? text::STANDARD_OUTPUT : out.target,
                  std::strerror(out.error));
    return refuse(EXIT_NOT_WRITTEN, line);
}

}  // namespace

int plan_run(int argc, const char* const* argv) {
    plan_options options;
    const parse_outcome parsed = parse_options(argc, argv, options);
    if (!parsed.run) return parsed.status;
    const int status = make_plan(options, planned);
    if (status != EXIT_WRITTEN) return status;
    if (!output_open(output, options.output)) return not_written(output);
    switch (options.format) {
        case output_format::table: write_table(planned, output); break;
        case output_format::csv: write_csv(planned, output); break;
        case output_format::gcode: write_gcode(planned, output); break;
        case output_format::svg: write_svg(planned, output); break;
        case output_format::cutpath: write_cutpath(planned, output); break;
    }
    if (!output_close(output)) return not_written(output);
    return EXIT_WRITTEN;
}

}  // namespace plan
