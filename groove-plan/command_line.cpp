// The command line through CLI11: the option rows registered, the texts it
// collects mapped by the rows, and the whole run from the argument vector.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "groove-plan/completion.hpp"
#include "groove-plan/messages.hpp"
#include "groove-plan/option_rows.hpp"
#include "groove-plan/options.hpp"
#include "groove-plan/run.hpp"

namespace plan {

namespace {

namespace text = plan_messages;

// CLI11's message; a value in it with a line end is escaped by refuse.
int refuse_parse_error(const CLI::ParseError& error) {
    char line[REFUSAL_SIZE];
    // A message longer than the buffer is cut to fit, and the "%s" keeps a percent sign in a typed
    // value from being read as a format.
    std::snprintf(line, sizeof line, "%s", error.what());
    return refuse(EXIT_USAGE, line);
}

// Registers every row: given more than once, a value's last one counts.
void register_options(CLI::App& app, raw_options& raw) {
    // The index ties a row to its slot in flags, pairs and texts. CLI11 holds references to those
    // slots and fills them during the parse, so raw must not move or be resized in between.
    for (std::size_t index = 0; index < OPTION_ROWS; ++index) {
        const option_row row = row_of(index);
        if (row.flag) {
            app.add_flag(row.names, raw.flags[index], row.help);
            continue;
        }
        if (row.pair) {
            // One use takes two values. When the option is repeated, the last two are kept, so a
            // pair is never mixed from two uses.
            app.add_option(row.names, raw.pairs[index], row.help)
                ->type_name(row.type_name)
                ->type_size(2)
                ->expected(1)
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
            continue;
        }
        CLI::Option* added = app.add_option(row.names, raw.texts[index], row.help)
                                 ->type_name(row.type_name)
                                 ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        if (row.words != nullptr) {
            std::vector<std::string> words;
            std::string word;
            // The loop also visits the closing null, which is what stores the last word: "in,mm"
            // gives in, then mm.
            for (const char* at = row.words;; ++at) {
                if (*at != ',' && *at != '\0') {
                    word += *at;
                    continue;
                }
                words.push_back(word);
                word.clear();
                if (*at == '\0') break;
            }
            // The first word is the default, standing in the slot unless the parse overwrites it,
            // so the order of a row's words matters.
            raw.texts[index] = words.front();
            added->check(CLI::IsMember(words));
        }
    }
}

}  // namespace

parse_outcome parse_options(int argc, const char* const* argv, plan_options& options) {
    // Kept alive for the run: options.output points into it.
    static raw_options raw;
    // Clears what an earlier call left; the pair texts below are appended to and would otherwise
    // grow.
    raw = raw_options{};
    CLI::App app{text::DESCRIPTION, text::PROGRAM};
    app.set_version_flag("--version", text::VERSION_LINE, text::HELP_VERSION);
    register_options(app, raw);
    add_completion_option(app);
    try {
        // CallForHelp and CallForVersion are ParseErrors themselves, so their handlers must come
        // before the general one or a plain --help would be refused.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return {false, EXIT_WRITTEN};
    } catch (const CLI::CallForVersion&) {
        std::fputs(text::VERSION_LINE, stdout);
        return {false, EXIT_WRITTEN};
    } catch (const CLI::ParseError& error) {
        return {false, refuse_parse_error(error)};
    }
    for (std::size_t index = 0; index < OPTION_ROWS; ++index) {
        const option_row row = row_of(index);
        // Tells a typed value from a default, which the text alone cannot show.
        raw.given[index] = app.count(row.long_name) > 0;
        if (!row.pair) continue;
        for (const std::string& value : raw.pairs[index]) {
            // The two values 1 and 2 become the single text "1 2", so map_raw_options finds pairs
            // in texts like other values.
            raw.texts[index] += raw.texts[index].empty() ? value : " " + value;
        }
    }
    const int status = map_raw_options(raw, options);
    return {status == EXIT_WRITTEN, status};
}

int plan_run(int argc, const char* const* argv) {
    plan_options options;
    const parse_outcome parsed = parse_options(argc, argv, options);
    // Not running is no failure in itself: help and version come back here with EXIT_WRITTEN.
    if (!parsed.run) return parsed.status;
    return run_options(options);
}

}  // namespace plan
