/*
 * Parses one JSON text by recursive descent into a tree of values. Each parsing step looks at the
 * cursor's next character, consumes exactly its own piece and leaves the cursor just after it;
 * blanks are skipped between the pieces. The nesting depth travels down as an argument, while the
 * count of values still allowed is shared by the whole parse. The first error is thrown from
 * wherever it is found and becomes the document's error in parseJson, so no partial tree is
 * returned.
 */
#include "text_formats/json_reader.h"

#include <cstdint>

#include "text_formats/ascii_text.h"
#include "text_formats/text_cursor.h"
#include "text_formats/utf8_text.h"

namespace text_formats {
namespace {

struct ParseFailure {
    JsonError error;
};

// Good for one parse: the cursor and the count of values left are used up by document() and not
// set back. It holds only a view, so the bytes must outlive it.
class Parser {
  public:
    Parser(std::string_view bytes, std::size_t maxDepth, std::size_t maxValues)
        : bytes_(bytes), maxDepth_(maxDepth), valuesLeft_(maxValues) {}

    JsonValue document() {
        skipBlanks();
        JsonValue value = parseValue(0);
        skipBlanks();
        // Without this test "1 2" would pass as 1; it fails at column 3.
        if (!atEnd()) {
            fail("more after the end of the JSON value");
        }
        return value;
    }

  private:
    bool atEnd() const { return cursor_.atEnd(); }
    char peek() const { return cursor_.peek(); }
    void advance(std::size_t count = 1) { cursor_.skip(count); }

    // Reports the cursor's present place, so checks are made before advancing over the character
    // at fault. It never returns, so callers need no way out after it.
    [[noreturn]] void fail(std::string message) const {
        throw ParseFailure{{cursor_.line(), cursor_.column(), std::move(message)}};
    }

    void skipBlanks() {
        while (!atEnd()) {
            const char c = peek();
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                return;
            }
            advance();
        }
    }

    // Near the end substr gives a shorter piece, so "tru" simply does not match. What follows the
    // word is left to the caller: "truex" passes here and fails on the x.
    void expectWord(std::string_view word) {
        if (bytes_.substr(cursor_.position(), word.size()) != word) {
            fail("not a JSON value");
        }
        advance(word.size());
    }

    // `depth` is the number of arrays and objects around this value, 0 for the outermost.
    JsonValue parseValue(std::size_t depth) {
        JsonValue value;
        value.line = cursor_.line();
        value.column = cursor_.column();
        // Containers count as well as what they hold, but keys do not: [1,2] uses three values.
        if (valuesLeft_ == 0) {
            fail("too many values");
        }
        --valuesLeft_;
        if (atEnd()) {
            fail("a value is missing at the end of the text");
        }
        switch (peek()) {
            case '{':
                value.kind = JsonValue::Kind::Object;
                parseObject(value, depth + 1);
                break;
            case '[':
                value.kind = JsonValue::Kind::Array;
                parseArray(value, depth + 1);
                break;
            case '"':
                value.kind = JsonValue::Kind::String;
                value.text = parseString();
                break;
            case 't':
                expectWord("true");
                value.kind = JsonValue::Kind::Boolean;
                value.boolean = true;
                break;
            case 'f':
                expectWord("false");
                value.kind = JsonValue::Kind::Boolean;
                break;
            // The kind needs no setting, since a new JsonValue is already Null.
            case 'n':
                expectWord("null");
                break;
            // Any other character lands here, also one that starts no number; parseNumber then
            // refuses it as not a JSON value.
            default:
                value.kind = JsonValue::Kind::Number;
                value.text = parseNumber();
                break;
        }
        return value;
    }

    // Bounds the recursion, and so the stack that hostile or broken input can use. With a maximum
    // of 1, [1] is accepted and [[1]] is refused at its second bracket, as this runs before the
    // bracket is consumed.
    void enter(std::size_t depth) const {
        if (depth > maxDepth_) {
            fail("nested too deeply");
        }
    }

    void parseObject(JsonValue& object, std::size_t depth) {
        enter(depth);
        advance();  // '{'
        skipBlanks();
        if (peek() == '}') {
            advance();
            return;
        }
        for (;;) {
            // Also reached after a comma, so {"a":1,} is refused: a comma must be followed by
            // another key.
            if (peek() != '"') {
                fail(atEnd() ? "the object is not closed" : "a key in double quotes expected");
            }
            JsonMember member;
            member.key = parseString();
            skipBlanks();
            if (peek() != ':') {
                fail("':' expected after the key");
            }
            advance();
            skipBlanks();
            member.value = parseValue(depth);
            // Appended without looking for an equal key, which keeps duplicates and their order.
            object.members.push_back(std::move(member));
            skipBlanks();
            if (peek() == ',') {
                advance();
                skipBlanks();
                continue;
            }
            if (peek() == '}') {
                advance();
                return;
            }
            fail(atEnd() ? "the object is not closed" : "',' or '}' expected");
        }
    }

    void parseArray(JsonValue& array, std::size_t depth) {
        enter(depth);
        advance();  // '['
        skipBlanks();
        if (peek() == ']') {
            advance();
            return;
        }
        for (;;) {
            // After a comma a value is required, so [1,] fails in parseValue at the closing
            // bracket.
            array.items.push_back(parseValue(depth));
            skipBlanks();
            if (peek() == ',') {
                advance();
                skipBlanks();
                continue;
            }
            if (peek() == ']') {
                advance();
                return;
            }
            fail(atEnd() ? "the array is not closed" : "',' or ']' expected");
        }
    }

    // Builds the number from the left: 00e9 gives 0, 0, 14, then 14 * 16 + 9 = 233. A bad digit is
    // reported at its own place.
    unsigned hexDigits4() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigitValue(peek());
            if (digit < 0) {
                fail("\\u must be followed by four hexadecimal digits");
            }
            value = value * 16 + static_cast<unsigned>(digit);
            advance();
        }
        return value;
    }

    // Starts on the backslash and ends after the whole escape, which is twelve characters long for
    // a surrogate pair.
    char32_t escapedCharacter() {
        advance();  // '\\'
        const char c = peek();
        if (atEnd()) {
            fail("the string is not closed");
        }
        // Checked before advancing, so the error points at the unknown letter and not behind it.
        if (std::string_view("\"\\/bfnrtu").find(c) == std::string_view::npos) {
            fail("unknown escape");
        }
        advance();
        switch (c) {
            case '"':
                return U'"';
            case '\\':
                return U'\\';
            case '/':
                return U'/';
            case 'b':
                return U'\b';
            case 'f':
                return U'\f';
            case 'n':
                return U'\n';
            case 'r':
                return U'\r';
            case 't':
                return U'\t';
            case 'u':
                break;
            default:
                fail("unknown escape");
        }
        const unsigned first = hexDigits4();
        if (first >= 0xDC00 && first <= 0xDFFF) {
            fail("a low surrogate without a high one");
        }
        // Outside the surrogate range the four digits are a whole character; from here on `first`
        // is a high surrogate and needs its low half.
        if (first < 0xD800 || first > 0xDBFF) {
            return static_cast<char32_t>(first);
        }
        if (peek() != '\\' || bytes_.substr(cursor_.position(), 2) != "\\u") {
            fail("a high surrogate without a low one");
        }
        advance(2);
        const unsigned second = hexDigits4();
        if (second < 0xDC00 || second > 0xDFFF) {
            fail("a high surrogate without a low one");
        }
        // Each half carries ten bits. For D83D DE00: 0x3D shifted by ten is 0xF400, the low half
        // adds 0x200, and with 0x10000 the result is 0x1F600.
        return static_cast<char32_t>(0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
    }

    // Reads keys and string values alike, from the opening quote to just after the closing one.
    std::string parseString() {
        advance();  // '"'
        std::string text;
        for (;;) {
            if (atEnd()) {
                fail("the string is not closed");
            }
            const char c = peek();
            if (c == '"') {
                advance();
                return text;
            }
            if (c == '\\') {
                appendUtf8(text, escapedCharacter());
                continue;
            }
            // The cast matters where char is signed: bytes from 0x80 up would be negative there
            // and be taken for control characters.
            if (static_cast<std::uint8_t>(c) < 0x20) {
                fail("a control character in a string must be escaped");
            }
            // A character is checked and copied whole, so the text gathered here does not end in
            // the middle of one.
            std::size_t next = cursor_.position();
            if (!nextUtf8Character(bytes_, next)) {
                fail("not valid UTF-8");
            }
            text.append(bytes_.substr(cursor_.position(), next - cursor_.position()));
            advance(next - cursor_.position());
        }
    }

    bool digit() const { return peek() >= '0' && peek() <= '9'; }

    void digits() {
        if (!digit()) {
            fail("a digit expected");
        }
        while (digit()) {
            advance();
        }
    }

    // Only checks the form and returns the text as written, so 1.50 keeps its last zero and a huge
    // exponent cannot overflow.
    std::string parseNumber() {
        const std::size_t start = cursor_.position();
        if (peek() == '-') {
            advance();
        }
        if (!digit()) {
            fail("not a JSON value");
        }
        // A leading 0 must stand alone before the point or exponent: 0.5 is accepted, 01 is
        // refused.
        if (peek() == '0') {
            advance();
            if (digit()) {
                fail("a number may not start with 0");
            }
        } else {
            digits();
        }
        if (peek() == '.') {
            advance();
            digits();
        }
        if (peek() == 'e' || peek() == 'E') {
            advance();
            if (peek() == '+' || peek() == '-') {
                advance();
            }
            digits();
        }
        return std::string(bytes_.substr(start, cursor_.position() - start));
    }

    std::string_view bytes_;
    std::size_t maxDepth_;
    std::size_t valuesLeft_;
    // Initialised from bytes_, so it must stay declared after it. Both cover the same text, which
    // lets cursor positions serve as offsets into bytes_.
    TextCursor cursor_{bytes_};
};

}  // namespace

// Sets either the value or the error: when the parse throws, the assignment to the value does not
// happen.
JsonDocument parseJson(std::string_view bytes, std::size_t maxDepth, std::size_t maxValues) {
    JsonDocument document;
    if (bytes.starts_with(kUtf8ByteOrderMark)) {
        bytes.remove_prefix(kUtf8ByteOrderMark.size());
    }
    try {
        document.value = Parser(bytes, maxDepth, maxValues).document();
    } catch (const ParseFailure& failure) {
        document.error = failure.error;
    }
    return document;
}

const char* jsonKindName(JsonValue::Kind kind) {
    switch (kind) {
        case JsonValue::Kind::Null:
            return "null";
        case JsonValue::Kind::Boolean:
            return "true or false";
        case JsonValue::Kind::Number:
            return "a number";
        case JsonValue::Kind::String:
            return "a string";
        case JsonValue::Kind::Array:
            return "an array";
        case JsonValue::Kind::Object:
            return "an object";
    }
    // Reached only by a number cast to Kind that matches no enumerator.
    return "a value";
}

}  // namespace text_formats
