#include "plan/run.hpp"

#include <cstring>

#include "block_output/block_output.hpp"
#include "conio/conio.hpp"
#include "plan/messages.hpp"
#include "plan/options.hpp"
#include "plan/writers.hpp"
#include "platform/files.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

// Lives for the run: the output's block is large.
block_output::file output;
groove_plan planned;

bool to_standard_output(const char* name) { return name == nullptr || std::strcmp(name, "-") == 0; }

// Nothing is made at the output's name until the whole output is written,
// so a run that fails leaves no new empty file behind.
bool open_output(const char* name) {
    if (to_standard_output(name)) return block_output::open_standard(output);
    return block_output::open(output, name, platform::output_opening::replace_at_commit);
}

int not_written(const char* name, int error) {
    char line[platform::PATH_TEXT_SIZE + 256];
    conio::format(line, sizeof line, text::WRITE_FAILED,
                  to_standard_output(name) ? text::STANDARD_OUTPUT : name, std::strerror(error));
    return refuse(EXIT_NOT_WRITTEN, line);
}

}  // namespace

int plan_run(int argc, const char* const* argv) {
    plan_options options;
    const parse_outcome parsed = parse_options(argc, argv, options);
    if (!parsed.run) return parsed.status;
    const int status = make_plan(options, planned);
    if (status != EXIT_WRITTEN) return status;
    if (!open_output(options.output)) return not_written(options.output, output.error);
    switch (options.format) {
        case output_format::table: write_table(planned, output); break;
        case output_format::csv: write_csv(planned, output); break;
        case output_format::gcode: write_gcode(planned, output); break;
        case output_format::svg: write_svg(planned, output); break;
        case output_format::cutpath: write_cutpath(planned, output); break;
    }
    if (!block_output::close(output)) return not_written(options.output, output.error);
    return EXIT_WRITTEN;
}

}  // namespace plan
