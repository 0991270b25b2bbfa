// The whole dialogue: any input bytes through the program's real code. It
// always ends either with status 0, the closing message and a well-formed
// table, or with status 1, one of the dialogue's two endings as the last
// line shown (a refused reply, or the end of the input after a refusal)
// and the table of the run before left byte for byte as it was. Either way
// the directory holds nothing but CUTPATH.OUT afterwards: no temporary
// file is left behind.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console_capture.hpp"
#include "fuzz_input.hpp"
#include "groove/groove.hpp"
#include "groove/messages.hpp"
#include "platform/hardware.hpp"

namespace {

// Ports that do nothing and a clock that runs fast: the tone returns at once.
std::uint8_t no_port(void*, std::uint16_t) { return 0; }
void no_write(void*, std::uint16_t, std::uint8_t) {}
std::int32_t fast_clock(void*) {
    static std::int32_t now = 0;
    return now += 1000;
}
const platform::hardware_io QUIET_HARDWARE{no_port, no_write, fast_clock, nullptr};

bool reads_as_number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

void check_table(const std::string& file) {
    std::size_t start = 0;
    int line = 0;
    while (start < file.size()) {
        const std::size_t end = file.find("\r\n", start);
        FUZZ_CHECK(end != std::string::npos);
        const std::string text = file.substr(start, end - start);
        if (line == 0) FUZZ_CHECK(text.rfind("Groove radius = ", 0) == 0 && text.size() > 19);
        if (line == 1) FUZZ_CHECK(text.rfind("Lathe tool diameter = ", 0) == 0);
        if (line == 2) FUZZ_CHECK(text.empty());
        if (line == 3) FUZZ_CHECK(text == "     X     DOC");
        if (line >= 4) {
            const std::size_t gap = text.find("  ", text.find_first_not_of(' '));
            FUZZ_CHECK(gap != std::string::npos);
            FUZZ_CHECK(reads_as_number(text.substr(0, gap)));
            FUZZ_CHECK(reads_as_number(text.substr(gap + 2)));
        }
        start = end + 2;
        ++line;
    }
    FUZZ_CHECK(line >= 4);
}

std::string read_table() {
    std::ifstream in("CUTPATH.OUT", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool only_the_table_is_left() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().filename() != "CUTPATH.OUT") return false;
    }
    return true;
}

// The run's own directory, removed when the fuzzer exits.
char work_directory[] = "/tmp/groove-fuzz-XXXXXX";

void remove_work_directory() {
    std::error_code ignored;
    std::filesystem::remove_all(work_directory, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (mkdtemp(work_directory) == nullptr || chdir(work_directory) != 0) std::abort();
    std::atexit(remove_work_directory);
    platform::set_hardware(&QUIET_HARDWARE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string before = read_table();
    console_capture console(std::string(reinterpret_cast<const char*>(data), size));
    const int status = groove_run();
    const std::string file = read_table();
    const std::string& shown = console.output;
    FUZZ_CHECK(shown.rfind(messages::TITLE, 0) == 0);
    if (status == 0) {
        check_table(file);
        FUZZ_CHECK(shown.ends_with("\nYour data is on: CUTPATH.OUT\n"));
    } else {
        FUZZ_CHECK(status == 1);
        FUZZ_CHECK(shown.ends_with(messages::REPLY_REFUSED) ||
                   shown.ends_with(messages::INPUT_ENDED));
        FUZZ_CHECK(file == before);
    }
    FUZZ_CHECK(only_the_table_is_left());
    return 0;
}
