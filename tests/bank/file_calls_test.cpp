// The guard that replaces the layer's calls: every test that makes a call fail relies on it
// to leave the real calls to the tests after it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "bank/files/file_calls.h"

namespace bank {
namespace {

// A removal that reports `code`, so that the calls in effect can be told apart.
FileCalls removingWith(int code) {
    FileCalls calls = fileCalls();
    calls.remove = [code](const std::string&) { return code; };
    return calls;
}

int removeCode() {
    return fileCalls().remove("");
}

TEST(ScopedFileCalls, PutsBackWhatItFoundHoweverItsScopeEnds) {
    const int real = removeCode();
    ASSERT_NE(real, 1001);
    {
        ScopedFileCalls outer;
        outer.calls().remove = [](const std::string&) { return 1001; };
        {
            const ScopedFileCalls inner(removingWith(1002));
            EXPECT_EQ(removeCode(), 1002);
            EXPECT_EQ(inner.original().remove(""), 1001);
        }
        EXPECT_EQ(removeCode(), 1001);
        try {
            const ScopedFileCalls failing(removingWith(1003));
            throw std::runtime_error("a failing step");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(removeCode(), 1001);
    }
    EXPECT_EQ(removeCode(), real);
}

}  // namespace
}  // namespace bank
