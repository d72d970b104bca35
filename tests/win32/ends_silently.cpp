// A program that ends without a word, for the tests of what the test runner says about such an
// end. Its working folder says how:
//   exit-7   before its first line: a static object's constructor calls ExitProcess(7)
//   crash    before its first line: a static object's constructor writes through a null
//            pointer
//   fail     main returns 1
// Without any of them it says "main ran" and exits with 0.
#include <windows.h>

#include <cstdio>

namespace {

bool exists(const wchar_t* name) {
    return GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES;
}

struct EndsEarly {
    EndsEarly() {
        if (exists(L"exit-7")) ExitProcess(7);
        if (exists(L"crash")) *static_cast<volatile int*>(nullptr) = 1;
    }
};

const EndsEarly endsEarly;

}  // namespace

int main() {
    if (exists(L"fail")) return 1;
    std::puts("main ran");
    return 0;
}
