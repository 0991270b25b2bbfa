# The hardening a distribution builds its programs with: the C library's
# checked functions (_FORTIFY_SOURCE, which needs optimisation), and
# relocations resolved and made read-only at start (RELRO and BIND_NOW).
# Only in optimised builds, and neither in sanitizer and fuzz builds (which
# check more themselves) nor on Windows; GROOVE_HARDENING=OFF leaves it out.
option(GROOVE_HARDENING "Build with _FORTIFY_SOURCE and full RELRO where it applies" ON)
if(GROOVE_HARDENING AND NOT WIN32 AND NOT MSVC AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  # A compiler that defines _FORTIFY_SOURCE itself would otherwise warn of
  # the definition given twice.
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
