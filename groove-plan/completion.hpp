// Shell completion for groove-plan, written from the options registered
// with CLI11, the same ones --help lists, so that the two cannot differ.
#pragma once

namespace CLI {
class App;
}

namespace plan {

// Adds the hidden option --completion bash|zsh, which writes the
// completion script for that shell to standard output and ends the
// program (status 0, or 1 when the script could not be written). Called
// once every other option is registered. The build runs it to make the
// scripts it installs.
void add_completion_option(CLI::App& app);

}  // namespace plan
