// The temporary files' names: made from the target, and read back from a
// directory's entries only when they are this host's and well formed.
#include "platform/temporary_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::temporary_name::compose;
using platform::temporary_name::host_for_names;
using platform::temporary_name::HOST_TEXT_SIZE;
using platform::temporary_name::leftover_pid;

TEST(TemporaryName, ComposedBesideTheTargetOrShort) {
    const struct {
        const char* target;
        const char* separators;
        const char* lead;
        bool short_form;
        const char* expected;
    } cases[] = {
        {"out.csv", "/", ".", false, ".out.csv.vm-42-0.groove-tmp"},
        {"dir/sub/out.csv", "/", ".", false, "dir/sub/.out.csv.vm-42-0.groove-tmp"},
        {"dir/sub/out.csv", "/", ".", true, "dir/sub/.vm-42-0.groove-tmp"},
        {"/out.csv", "/", ".", true, "/.vm-42-0.groove-tmp"},
        {"C:\\w\\out.txt", "\\/:", "", false, "C:\\w\\out.txt.vm-42-0.groove-tmp"},
        {"C:out.txt", "\\/:", "", true, "C:vm-42-0.groove-tmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        char name[256];
        ASSERT_TRUE(
            compose(name, sizeof name, c.target, c.separators, c.lead, c.short_form, "vm", 42, 0));
        EXPECT_EQ(std::string(name), c.expected);
    }
    char small[20];
    EXPECT_FALSE(compose(small, sizeof small, "out.csv", "/", ".", false, "vm", 42, 0));
}

TEST(TemporaryName, LeftoversAreThisHostsWellFormedNames) {
    const struct {
        const char* entry;
        const char* lead;
        unsigned long pid;  // 0: not a leftover of this host
    } cases[] = {
        {".out.csv.vm-42-0.groove-tmp", ".", 42},
        {".vm-7-12.groove-tmp", ".", 7},
        {".a.vm.vm-9-1.groove-tmp", ".", 9},
        {"out.txt.vm-42-3.groove-tmp", "", 42},
        {"vm-42-3.groove-tmp", "", 42},
        {".out.csv.other-42-0.groove-tmp", ".", 0},
        {".out.csv.xvm-42-0.groove-tmp", ".", 0},
        {".out.csv.vm-42x-0.groove-tmp", ".", 0},
        {".out.csv.vm--0.groove-tmp", ".", 0},
        {".out.csv.vm-42-.groove-tmp", ".", 0},
        {".out.csv.vm-42-0.groove-tmp~", ".", 0},
        {".out.csv.vm-42-0.tmp", ".", 0},
        {"out.csv.vm-42-0.groove-tmp", ".", 0},
        {"..vm-42-0.groove-tmp", ".", 0},
        {".out.csv.vm-99999999999-0.groove-tmp", ".", 0},
        {".groove-tmp", ".", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(leftover_pid(c.entry, c.lead, "vm"), c.pid);
    }
}

TEST(TemporaryName, HostKeptToSafeBytes) {
    char host[HOST_TEXT_SIZE];
    host_for_names(host, "work/shop bench.local");
    EXPECT_EQ(std::string(host), "work_shop_bench.local");
    host_for_names(host, std::string(100, 'h').c_str());
    EXPECT_EQ(std::string(host), std::string(HOST_TEXT_SIZE - 1, 'h'));
}

}  // namespace
