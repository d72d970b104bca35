#pragma once
// A command's step that will not go on says why as its returned value, not through
// out-parameters: the lines for standard error and the exit status the command then ends with.

#include <optional>
#include <string>
#include <utility>

#include "qbank/text/exit_status.h"
#include "qbank/text/text_out.h"

namespace qbank {

struct Refusal {
    std::string text;  // whole lines, each "qbank: ..." and a line end
    int exitStatus = kExitUsage;
};

// A refusal's lines, written as a command writes them to standard error.
using RefusalText = TextOut;

// The lines written to `why`, with the status the command ends with.
inline Refusal refusal(const RefusalText& why, int exitStatus = kExitUsage) {
    return {why.text(), exitStatus};
}

// The refusal's text on `err`; its exit status.
inline int report(const Refusal& refusal, TextOut& err) {
    err << refusal.text;
    return refusal.exitStatus;
}

// A step's value, or why there is none.
template <class Value>
class OrRefusal {
  public:
    OrRefusal(Value value) : value_(std::move(value)) {}
    OrRefusal(Refusal refusal) : refusal_(std::move(refusal)) {}

    explicit operator bool() const { return value_.has_value(); }
    const Value& operator*() const { return *value_; }
    Value& operator*() { return *value_; }
    const Value* operator->() const { return &*value_; }
    const Refusal& refusal() const { return refusal_; }

  private:
    std::optional<Value> value_;
    Refusal refusal_;
};

}  // namespace qbank
