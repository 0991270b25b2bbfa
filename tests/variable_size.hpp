// How many bytes the variable behind each value kind has, for the checks
// that vin writes those bytes and no others (tests and fuzz targets).
#pragma once

#include <cstddef>
#include <cstdint>

#include "conio/conio.hpp"

// A VK_STRING variable is a buffer of 40 bytes: a reply of 39 and its NUL.
inline std::size_t variable_size(std::int8_t kind) {
    switch (kind) {
        case conio::VK_STRING: return 40;
        case conio::VK_CHAR:
        case conio::VK_BYTE:
        case conio::VK_UBYTE: return 1;
        case conio::VK_INT:
        case conio::VK_UINT: return 2;
        case conio::VK_LONG:
        case conio::VK_ULONG:
        case conio::VK_FLOAT: return 4;
        default: return 8;
    }
}
