// Taking typed values and texts off the front of a fuzzer's input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class fuzz_input {
public:
    fuzz_input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T take() {
        T value{};
        const std::size_t now = size_ < sizeof value ? size_ : sizeof value;
        std::memcpy(&value, data_, now);
        data_ += now;
        size_ -= now;
        return value;
    }

    // Bytes up to a NUL (taken with it) or `limit` bytes, as a text.
    std::string text(std::size_t limit) {
        std::size_t length = 0;
        while (length < size_ && length < limit && data_[length] != 0) ++length;
        std::string result(reinterpret_cast<const char*>(data_), length);
        const std::size_t used = length < size_ ? length + 1 : length;
        data_ += used;
        size_ -= used;
        return result;
    }

    std::string rest() { return text_all(); }

private:
    std::string text_all() {
        std::string result(reinterpret_cast<const char*>(data_), size_);
        data_ += size_;
        size_ = 0;
        return result;
    }

    const std::uint8_t* data_;
    std::size_t size_;
};

#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                      \
            std::abort();                                                                \
        }                                                                                \
    } while (0)
