#pragma once
// Where the commands write their text: a small stand-in for std::ostream, whose locale
// machinery would more than double the size of qbank.exe. It appends UTF-8 text and
// decimal integers; the text is kept (text()) or, in a derived class, handed on by flush().

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace qbank {

class TextOut {
  public:
    TextOut() = default;
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;
    virtual ~TextOut() = default;

    TextOut& operator<<(std::string_view text);
    TextOut& operator<<(const char* text) { return *this << std::string_view(text); }
    TextOut& operator<<(const std::string& text) { return *this << std::string_view(text); }
    TextOut& operator<<(char character) { return *this << std::string_view(&character, 1); }
    // Integers in decimal; a bool as 0 or 1 and a byte type as its character, as a stream
    // writes them.
    template <std::integral Integer>
    TextOut& operator<<(Integer value) {
        if constexpr (sizeof(Integer) == 1 && !std::same_as<Integer, bool>) {
            return *this << static_cast<char>(value);
        } else {
            char digits[24];
            const auto end =
                std::to_chars(digits, digits + sizeof digits,
                              std::same_as<Integer, bool> ? +static_cast<int>(value) : value)
                    .ptr;
            return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
        }
    }

    // Hands what was written on (nothing to do for text that is kept).
    void flush() { deliver(buffer_); }
    // The text written and not yet handed on.
    const std::string& text() const { return buffer_; }
    // Whether some text could not be handed on (a full disk, a closed pipe): it is lost.
    bool failed() const { return failed_; }
    // Whether what reads this text shows the block characters of a bar (U+2588, U+2591): a
    // console or a UTF-8 terminal does; a pipe or a file may be read in another code page,
    // so it gets ASCII.
    virtual bool showsBlockCharacters() const { return false; }

    // The text is a listing for a person, which a reader may stop reading ("| head"): a reader
    // that goes ends it as it meant to, and that is no failure. Data (an export) stays whole
    // or fails.
    void readerMayStop() { readerMayStop_ = true; }
    // Whether what failed was only that a reader stopped reading a listing: every failure was
    // a closed pipe (none a full disk) and the text is one that a reader may stop.
    bool stoppedByReader() const { return failed_ && readerMayStop_ && !lost_; }

  protected:
    // Takes what it can from the front of `pending`; the rest waits for the next flush.
    virtual void deliver(std::string& pending) { (void)pending; }
    // For deliver(): the text could not be handed on, because its reader has gone (a closed
    // pipe) or for any other reason (a full disk, a failing device).
    void markFailed(bool readerGone = false) {
        failed_ = true;
        lost_ = lost_ || !readerGone;
    }

  private:
    std::string buffer_;
    bool failed_ = false;
    bool lost_ = false;
    bool readerMayStop_ = false;
};

// `text` padded with blanks to `width` columns (counted in bytes), on the right or the left.
std::string leftAligned(std::string_view text, std::size_t width);
std::string rightAligned(std::string_view text, std::size_t width);

}  // namespace qbank
