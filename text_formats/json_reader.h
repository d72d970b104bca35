#pragma once
// A small, strict JSON reader (RFC 8259) for files that people write: every value keeps its
// line and column for messages, numbers keep their literal text, object members keep their
// order and duplicates (the caller decides what a duplicate means). It takes any bytes and
// never reads outside them, limits nesting, and does no I/O.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text_formats {

struct JsonMember;

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;  // a string's UTF-8 characters, or a number as it was written
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;
    std::size_t line = 0;    // where the value starts, counted from 1
    std::size_t column = 0;  // in characters, counted from 1
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

struct JsonError {
    std::size_t line = 0;
    std::size_t column = 0;
    std::string message;
};

struct JsonDocument {
    std::optional<JsonValue> value;  // when there is no error
    std::optional<JsonError> error;
};

// One JSON value, with blanks around it; a UTF-8 byte-order mark at the start is skipped.
// Arrays and objects nested deeper than `maxDepth`, and more than `maxValues` values in all
// (each takes far more memory than its text), are refused.
JsonDocument parseJson(std::string_view bytes, std::size_t maxDepth = 64,
                       std::size_t maxValues = 1000000);

// "a string", "a number", ... for messages.
const char* jsonKindName(JsonValue::Kind kind);

}  // namespace text_formats
