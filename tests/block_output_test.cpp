// The block-buffered output at its block's end: a formatted line that
// fits the room left (its NUL too) stays in the block, one that does not
// goes whole at the start of the next block, bytes run on across the
// end, and a line longer than a block fails the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "block_output/block_output.hpp"
#include "conio/compiled_format.hpp"

namespace {

namespace fs = std::filesystem;
using block_output::BLOCK_SIZE;

class BlockOutput : public testing::Test {
protected:
    void SetUp() override {
        directory_ =
            fs::temp_directory_path() /
            ("groove-block-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory_);
        path_ = (directory_ / "out.txt").string();
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(directory_, error);
    }

    std::string written() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path directory_;
    std::string path_;
    block_output::file out_;  // a whole block: a member, not a local
};

// Fills the block up to `room` characters short of its end.
void leave_room(block_output::file& out, std::size_t room, std::string& expected) {
    block_output::flush(out);
    const std::string filler(BLOCK_SIZE - room, 'a');
    block_output::write(out, filler.data(), filler.size());
    expected += filler;
}

TEST_F(BlockOutput, LinesAtTheBlockEnd) {
    ASSERT_TRUE(block_output::open(out_, path_.c_str(), platform::output_opening::claim_now));
    std::string expected;
    constexpr conio::compiled_format<"%0*d\n"> digits_line;
    for (const std::size_t room : {std::size_t{3}, std::size_t{16}, std::size_t{100}}) {
        for (const std::size_t length : {room - 1, room, room + 1}) {
            SCOPED_TRACE("room " + std::to_string(room) + ", line " + std::to_string(length));
            const int digits = static_cast<int>(length) - 1;
            const std::string line = std::string(length - 1, '0') + "\n";
            // Through a format text and through a compiled format alike.
            for (const bool compiled : {false, true}) {
                leave_room(out_, room, expected);
                if (compiled) {
                    block_output::print(out_, digits_line, digits, 0);
                } else {
                    block_output::print(out_, "%0*d\n", digits, 0);
                }
                expected += line;
                // With room for the line and its NUL it stays in the block;
                // else the block is written out and the line starts the next.
                const std::size_t used = length < room ? BLOCK_SIZE - room + length : length;
                EXPECT_EQ(out_.used, used);
            }
        }
    }
    // Bytes run on across the end.
    leave_room(out_, 3, expected);
    block_output::write(out_, "0123456789", 10);
    expected += "0123456789";
    EXPECT_EQ(out_.used, 7u);
    ASSERT_TRUE(block_output::close(out_));
    const std::string bytes = written();
    ASSERT_EQ(bytes.size(), expected.size());
    const auto differ = std::mismatch(bytes.begin(), bytes.end(), expected.begin());
    EXPECT_TRUE(differ.first == bytes.end())
        << "first difference at byte " << (differ.first - bytes.begin());
}

TEST_F(BlockOutput, LineLongerThanTheBlockFailsTheFile) {
    ASSERT_TRUE(
        block_output::open(out_, path_.c_str(), platform::output_opening::replace_at_commit));
    block_output::print(out_, "start\n");
    block_output::print(out_, "%*s\n", static_cast<int>(BLOCK_SIZE), "");
    EXPECT_TRUE(out_.failed);
    EXPECT_EQ(out_.error, EOVERFLOW);
    EXPECT_FALSE(block_output::close(out_));
    EXPECT_FALSE(fs::exists(path_));
}

}  // namespace
