// Removes the names of conio/detail/compiler.hpp again, at the end of a
// public header that needed them (a program's own code never sees them).
#undef CONIO_NATIVE_UINT128
#undef CONIO_WIDE
#undef CONIO_NOINLINE
#undef CONIO_ALWAYS_INLINE
#undef CONIO_DETAIL_COMPILER_HPP
