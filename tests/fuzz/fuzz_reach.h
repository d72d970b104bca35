#pragma once
// What a fuzz run reached: a target counts the inputs of a kind that matters (a file at the
// record limit, a row of another size) and prints the count when the run ends, as
//   fuzz reach: <name> <count>
// tools/fuzz fails the run when a kind its options file names (reach=<name>) was never seen,
// so a length limit or a filter that keeps the fuzzer away from it shows.
#include <cstdio>

namespace fuzz {

class Reach {
  public:
    explicit Reach(const char* name) : name_(name) {}
    Reach(const Reach&) = delete;
    Reach& operator=(const Reach&) = delete;
    ~Reach() { std::fprintf(stderr, "fuzz reach: %s %llu\n", name_, count_); }

    void count() { ++count_; }

  private:
    const char* name_;
    unsigned long long count_ = 0;
};

}  // namespace fuzz
