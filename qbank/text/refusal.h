#pragma once
// A command's step that will not go on says why as its returned value, not through
// out-parameters: the lines for standard error and the exit status the command then ends with.

#include <string>
#include <utility>
#include <variant>

#include "qbank/text/exit_status.h"
#include "qbank/text/text_out.h"

namespace qbank {

struct Refusal {
    std::string text;  // whole lines, each "qbank: ..." and a line end
    int exitStatus = kExitUsage;
};

// The refusal's text on `err`; its exit status.
inline int report(const Refusal& refusal, TextOut& err) {
    err << refusal.text;
    return refusal.exitStatus;
}

// A step's value, or why there is none.
template <class Value>
class OrRefusal {
  public:
    OrRefusal(Value value) : held_(std::in_place_index<0>, std::move(value)) {}
    OrRefusal(Refusal refusal) : held_(std::in_place_index<1>, std::move(refusal)) {}

    explicit operator bool() const { return held_.index() == 0; }
    const Value& operator*() const { return std::get<0>(held_); }
    Value& operator*() { return std::get<0>(held_); }
    const Value* operator->() const { return &std::get<0>(held_); }
    const Refusal& refusal() const { return std::get<1>(held_); }

  private:
    std::variant<Value, Refusal> held_;
};

}  // namespace qbank
