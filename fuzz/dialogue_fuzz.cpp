// The whole dialogue: any input bytes through the program's real code. It
// always ends either with status 0, the closing message and a well-formed
// table, or with status 1, one of the dialogue's two endings as the last
// line shown (a refused reply, or the end of the input after a refusal)
// and the table of the run before left as it was (its length and its
// fingerprint). Either way
// the directory holds nothing but CUTPATH.OUT afterwards: no temporary
// file is left behind.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// The text from `begin` to `end` (blanks before it allowed) is one finite
// number; read in place, so that a row costs no allocation.
bool reads_as_number(const char* begin, const char* end) {
    char* stop = nullptr;
    const double value = std::strtod(begin, &stop);
    return stop != begin && stop == end && std::isfinite(value);
}

// The table is checked line by line as it is read, in one line buffer,
// and the table of the run before is kept as a fingerprint: a table of a
// million rows is never held whole, nor a row copied, so that no freed
// copies of it fill ASan's quarantine of freed memory (which, when full of
// them, keeps hundreds of megabytes resident).
void check_table() {
    std::ifstream in("CUTPATH.OUT", std::ios::binary);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        FUZZ_CHECK(!in.eof());  // the last line too ends with its line end
        FUZZ_CHECK(!text.empty() && text.back() == '\r');
        text.pop_back();
        if (line == 0) FUZZ_CHECK(text.rfind("Groove radius = ", 0) == 0 && text.size() > 19);
        if (line == 1) FUZZ_CHECK(text.rfind("Lathe tool diameter = ", 0) == 0);
        if (line == 2) FUZZ_CHECK(text.empty());
        if (line == 3) FUZZ_CHECK(text == "     X     DOC");
        if (line >= 4) {
            const std::size_t gap = text.find("  ", text.find_first_not_of(' '));
            FUZZ_CHECK(gap != std::string::npos);
            FUZZ_CHECK(reads_as_number(text.data(), text.data() + gap));
            FUZZ_CHECK(reads_as_number(text.data() + gap + 2, text.data() + text.size()));
        }
        ++line;
    }
    FUZZ_CHECK(line >= 4);
}

// The file's length and its bytes folded into 64 bits (FNV-1a): what
// tells whether a run changed it.
struct fingerprint {
    std::uint64_t length = 0;
    std::uint64_t hash = 14695981039346656037ULL;
    bool operator==(const fingerprint&) const = default;
};

fingerprint table_fingerprint() {
    std::ifstream in("CUTPATH.OUT", std::ios::binary);
    fingerprint result;
    char block[65536];
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < got; ++i) {
            result.hash = (result.hash ^ static_cast<unsigned char>(block[i])) * 1099511628211ULL;
        }
        result.length += got;
    }
    return result;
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
    const fingerprint before = table_fingerprint();
    console_capture console(std::string(reinterpret_cast<const char*>(data), size));
    const int status = groove::groove_run();
    const std::string& shown = console.output;
    FUZZ_CHECK(shown.rfind(groove::messages::TITLE, 0) == 0);
    if (status == 0) {
        check_table();
        FUZZ_CHECK(shown.ends_with("\nYour data is on: CUTPATH.OUT\n"));
    } else {
        FUZZ_CHECK(status == 1);
        FUZZ_CHECK(shown.ends_with(groove::messages::REPLY_REFUSED) ||
                   shown.ends_with(groove::messages::INPUT_ENDED));
        FUZZ_CHECK(table_fingerprint() == before);
    }
    FUZZ_CHECK(only_the_table_is_left());
    return 0;
}
