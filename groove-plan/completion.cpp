// The completion scripts, written from CLI11's own list of the options:
// their names, whether they take a value, the value's name (FILE: a file
// name) and the words a value may be (an option checked by IsMember shows
// them in its type name, "UNITS:{in,mm}").
#include "groove-plan/completion.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace plan {
namespace {

enum class value_kind : std::uint8_t { none, number_or_text, file, word };

struct completed_option {
    std::vector<std::string> names;  // "-R", "--radius"
    std::string help;
    value_kind value = value_kind::none;
    std::string value_name;
    std::vector<std::string> words;
};

constexpr char FILE_VALUE[] = "FILE";

std::vector<completed_option> listed_options(const CLI::App& app) {
    std::vector<completed_option> listed;
    for (const CLI::Option* option : app.get_options()) {
        if (option->get_group().empty()) continue;  // hidden from --help, and so from here
        completed_option entry;
        for (const std::string& name : option->get_snames()) entry.names.push_back("-" + name);
        for (const std::string& name : option->get_lnames()) entry.names.push_back("--" + name);
        entry.help = option->get_description();
        if (option->get_expected_max() != 0) {
            const std::string type = option->get_type_name();
            const std::size_t set = type.find(":{");
            entry.value_name = type.substr(0, set);
            if (set != std::string::npos && type.back() == '}') {
                entry.value = value_kind::word;
                std::string word;
                for (const char c : type.substr(set + 2, type.size() - set - 3) + ",") {
                    if (c != ',') {
                        word += c;
                        continue;
                    }
                    entry.words.push_back(word);
                    word.clear();
                }
            } else {
                entry.value =
                    entry.value_name == FILE_VALUE ? value_kind::file : value_kind::number_or_text;
            }
        }
        listed.push_back(entry);
    }
    return listed;
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : between) + part;
    return text;
}

std::string bash_script(const std::string& program, const std::vector<completed_option>& options) {
    std::string function = "_" + program;
    for (char& c : function) c = c == '-' ? '_' : c;
    std::string cases;
    std::vector<std::string> all_names;
    for (const completed_option& option : options) {
        all_names.insert(all_names.end(), option.names.begin(), option.names.end());
        if (option.value == value_kind::none) continue;
        cases += "        " + joined(option.names, "|") + ")\n            ";
        switch (option.value) {
            case value_kind::word:
                cases +=
                    "COMPREPLY=($(compgen -W '" + joined(option.words, " ") + "' -- \"$cur\"))";
                break;
            case value_kind::file:
                cases += "compopt -o filenames 2>/dev/null\n            ";
                cases += "COMPREPLY=($(compgen -f -- \"$cur\"))";
                break;
            default: cases += "COMPREPLY=()  # " + option.value_name + ": a value to type"; break;
        }
        cases += "\n            return 0 ;;\n";
    }
    return "# bash completion for " + program + ", written by `" + program +
           " --completion bash`\n" + function +
           "() {\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
           "    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
           "    # --option=value: bash splits the = off as a word of its own.\n"
           "    if [[ $cur == = ]]; then\n"
           "        cur=\n"
           "    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then\n"
           "        prev=${COMP_WORDS[COMP_CWORD - 2]}\n"
           "    fi\n"
           "    case $prev in\n" +
           cases +
           "    esac\n"
           "    COMPREPLY=($(compgen -W '" +
           joined(all_names, " ") +
           "' -- \"$cur\"))\n"
           "}\n"
           "complete -F " +
           function + " " + program + "\n";
}

// Text inside a single-quoted zsh word, inside _arguments' [description].
std::string zsh_description(const std::string& help) {
    std::string quoted;
    for (const char c : help) {
        if (c == '\'') {
            quoted += "'\\''";
        } else if (c == '[' || c == ']' || c == ':' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else {
            quoted += c;
        }
    }
    return quoted;
}

std::string zsh_script(const std::string& program, const std::vector<completed_option>& options) {
    std::string script = "#compdef " + program + "\n# zsh completion for " + program +
                         ", written by `" + program + " --completion zsh`\n_arguments -s";
    for (const completed_option& option : options) {
        script += " \\\n    ";
        const bool ends_run =
            option.value == value_kind::none &&
            (option.names.back() == "--help" || option.names.back() == "--version");
        if (ends_run) script += "'(- *)'";
        if (option.names.size() > 1) {
            script += "{" + joined(option.names, ",") + "}'";
        } else {
            script += "'" + option.names.front();
        }
        script += "[" + zsh_description(option.help) + "]";
        switch (option.value) {
            case value_kind::none: break;
            case value_kind::word:
                script += ":" + option.value_name + ":(" + joined(option.words, " ") + ")";
                break;
            case value_kind::file: script += ":" + option.value_name + ":_files"; break;
            default: script += ":" + option.value_name + ": "; break;
        }
        script += "'";
    }
    return script + "\n";
}

}  // namespace

void add_completion_option(CLI::App& app) {
    app.add_option_function<std::string>(
           "--completion",
           [&app](const std::string& shell) {
               // Checked here, not by a validator, whose refusal would not
               // name the option (a hidden one has no name in its text).
               if (shell != "bash" && shell != "zsh") {
                   throw CLI::ValidationError("--completion", shell + " not in {bash,zsh}");
               }
               const std::string& program = app.get_name();
               const std::vector<completed_option> options = listed_options(app);
               const std::string script =
                   shell == "zsh" ? zsh_script(program, options) : bash_script(program, options);
               const bool written =
                   std::fputs(script.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
               // Nothing else of the run is wanted: the program ends here.
               std::exit(written ? EXIT_SUCCESS : EXIT_FAILURE);
           })
        ->group("");
}

}  // namespace plan
