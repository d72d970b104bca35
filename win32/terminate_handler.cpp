// What ends a program when an exception escapes everything (no window procedure and no
// main lets one out, so it never should): abort at once. libstdc++'s default handler
// would print the exception's type first, and for that it links the C++ name demangler,
// some 44 KB, into every program.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::abort();
}

}  // namespace __gnu_cxx
