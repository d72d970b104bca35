/*
 * Cuts XML into events on demand, scanning forward from at_ without building a tree. Each call of
 * next() gathers text until markup follows, hands that text out, and reads the tag on the call
 * after. The names of open elements are stacked in open_, which checks end tags, limits nesting
 * and gives depth(). A self-closing tag sets pendingEnd_ so that the next call can deliver its
 * End. The first error sets failed_, and later calls then fail as well.
 */
#include "text_formats/xml_reader.h"

#include <cstdint>

#include "text_formats/ascii_text.h"
#include "text_formats/utf8_text.h"

namespace text_formats {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// Defined by exclusion: any byte that does not delimit markup belongs to a name, so the bytes of a
// UTF-8 name pass without being decoded.
bool isNameByte(char c) {
    return !isBlank(c) && c != '<' && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'' &&
           c != '&' && c != '?' && c != '!';
}
// "r:id" becomes "id" and "xmlns:r" becomes "r"; a name without a colon is unchanged.
std::string localName(const std::string& name) {
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}
// XML's line ends: CRLF and a lone CR are read as LF.
void appendText(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a\r\nb\rc" becomes "a\nb\nc". A CR written as the reference &#13; does not come through
        // here and stays a CR.
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out.push_back(text[i]);
        }
    }
}

}  // namespace

// The view points into this event, so it must not be used after the event is gone. If two
// attributes have the same name once their prefixes are cut, the first one written is found.
std::string_view XmlEvent::attribute(std::string_view key) const {
    for (const auto& [attributeName, value] : attributes) {
        if (attributeName == key) {
            return value;
        }
    }
    return {};
}

// Tells an attribute with an empty value from a missing one, for which attribute() gives "" alike.
bool XmlEvent::hasAttribute(std::string_view key) const {
    for (const auto& attribute : attributes) {
        if (attribute.first == key) {
            return true;
        }
    }
    return false;
}

XmlEvent XmlReader::fail(std::string why) {
    failed_ = true;
    XmlEvent event;
    event.kind = XmlEvent::Kind::Failed;
    event.text = std::move(why);
    return event;
}

void XmlReader::skipBlanks() {
    while (at_ < bytes_.size() && isBlank(bytes_[at_])) {
        ++at_;
    }
}

// Moves past the whole name, prefix included, but stores it without the prefix. False means there
// was no name byte at at_, which then has not moved.
bool XmlReader::readName(std::string& name) {
    const std::size_t start = at_;
    while (at_ < bytes_.size() && isNameByte(bytes_[at_])) {
        ++at_;
    }
    name = localName(std::string(bytes_.substr(start, at_ - start)));
    return at_ > start;
}

// At '&': appends the character it stands for.
bool XmlReader::readReference(std::string& out) {
    // The longest plain reference, "&#x10FFFF;", has its semicolon 9 bytes after the '&'. The
    // limit of 12 leaves room for a few leading zeros, while a bare '&' with a semicolon somewhere
    // far behind it is refused.
    const std::size_t semicolon = bytes_.find(';', at_);
    if (semicolon == std::string_view::npos || semicolon - at_ > 12) {
        return false;
    }
    const std::string_view name = bytes_.substr(at_ + 1, semicolon - at_ - 1);
    at_ = semicolon + 1;
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, character] : kNamed) {
        if (name == entity) {
            out.push_back(character);
            return true;
        }
    }
    if (name.size() < 2 || name[0] != '#') {
        return false;
    }
    // XML allows only a small x here; with "X" the reference is taken as decimal and fails at that
    // letter.
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) {
        return false;
    }
    std::uint32_t code = 0;
    for (const char c : digits) {
        const int value = hex ? hexDigitValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        // The size is tested before each multiplication, so code is at most 0x10FFFF when
        // multiplied by 16 and cannot overflow 32 bits.
        if (value < 0 || code > 0x10FFFF) {
            return false;
        }
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
    }
    // The loop does not test the value after its last digit, hence the range check once more. Zero
    // and the surrogates are not characters in XML. "&#x41;" gives 4 * 16 + 1 = 65, which is 'A'.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return false;
    }
    appendUtf8(out, static_cast<char32_t>(code));
    return true;
}

XmlEvent XmlReader::next() {
    if (failed_) {
        return fail("reading stopped at an earlier error");
    }
    // The Start of an element such as <c/> left its name on the stack, so that depth() counted it;
    // the matching End takes it off now.
    if (pendingEnd_) {
        pendingEnd_ = false;
        XmlEvent event;
        event.kind = XmlEvent::Kind::End;
        event.name = open_.back();
        open_.pop_back();
        return event;
    }
    if (sawRoot_ && open_.empty()) {
        return XmlEvent{};  // what follows the root (blanks, comments) is not read
    }
    // One Text event can join several pieces: "a&amp;b<![CDATA[c]]>" comes out as "a&bc".
    XmlEvent text;
    text.kind = XmlEvent::Kind::Text;
    while (at_ < bytes_.size()) {
        const char c = bytes_[at_];
        if (c == '&') {
            if (open_.empty()) {
                return fail("a reference outside the root element");
            }
            if (!readReference(text.text)) {
                return fail("an unknown or malformed reference");
            }
            continue;
        }
        if (c != '<') {
            const std::size_t end = std::min(bytes_.find_first_of("<&", at_), bytes_.size());
            if (open_.empty()) {
                for (std::size_t i = at_; i < end; ++i) {
                    // Blanks before the root are passed over; other characters there are an error.
                    if (!isBlank(bytes_[i])) {
                        return fail("text outside the root element");
                    }
                }
            } else {
                appendText(text.text, bytes_.substr(at_, end - at_));
            }
            at_ = end;
            continue;
        }
        const std::string_view rest = bytes_.substr(at_);
        // Tested before gathered text is handed out, so that a CDATA section joins the text around
        // it. Its content is copied without decoding references; 9 and 3 are the lengths of
        // "<![CDATA[" and "]]>".
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = bytes_.find("]]>", at_ + 9);
            if (end == std::string_view::npos || open_.empty()) {
                return fail("a CDATA section that does not end, or outside the root element");
            }
            appendText(text.text, bytes_.substr(at_ + 9, end - at_ - 9));
            at_ = end + 3;
            continue;
        }
        // at_ still stands on the '<', so nothing is lost. A comment also ends a text:
        // "a<!--x-->b" gives two Text events, "a" and "b".
        if (!text.text.empty()) {
            return text;  // the markup is read on the next call
        }
        if (rest.starts_with("<!--")) {
            const std::size_t end = bytes_.find("-->", at_ + 4);
            if (end == std::string_view::npos) {
                return fail("a comment that does not end");
            }
            at_ = end + 3;
            continue;
        }
        // The XML declaration begins with "<?" too and is skipped here along with processing
        // instructions.
        if (rest.starts_with("<?")) {
            const std::size_t end = bytes_.find("?>", at_ + 2);
            if (end == std::string_view::npos) {
                return fail("a processing instruction that does not end");
            }
            at_ = end + 2;
            continue;
        }
        // Comments and CDATA also begin with "<!", so this test has to come after theirs.
        if (rest.starts_with("<!")) {
            return fail("a document type or declaration, which is not read");
        }
        ++at_;
        XmlEvent event;
        if (at_ < bytes_.size() && bytes_[at_] == '/') {
            ++at_;
            event.kind = XmlEvent::Kind::End;
            if (!readName(event.name)) {
                return fail("an end tag without a name");
            }
            skipBlanks();
            if (at_ >= bytes_.size() || bytes_[at_] != '>') {
                return fail("an end tag that does not close with >");
            }
            ++at_;
            if (open_.empty() || open_.back() != event.name) {
                return fail("the end tag </" + event.name + "> does not match");
            }
            open_.pop_back();
            return event;
        }
        event.kind = XmlEvent::Kind::Start;
        if (!readName(event.name)) {
            return fail("a tag without a name");
        }
        if (sawRoot_ && open_.empty()) {
            return fail("a second root element");
        }
        while (true) {
            // Remembered to see whether a blank came before the attribute: in a="1"b="2" nothing
            // is skipped ahead of b, and the tag is refused.
            const std::size_t before = at_;
            skipBlanks();
            if (at_ >= bytes_.size()) {
                return fail("a tag that does not end");
            }
            if (bytes_[at_] == '>' || bytes_.substr(at_).starts_with("/>")) {
                pendingEnd_ = bytes_[at_] == '/';
                at_ += pendingEnd_ ? 2 : 1;
                break;
            }
            std::string name;
            if (at_ == before || !readName(name)) {
                return fail("a malformed attribute in <" + event.name + ">");
            }
            skipBlanks();
            // Asks for at least one more byte after the '=' as well, since a value must follow.
            if (at_ + 1 >= bytes_.size() || bytes_[at_] != '=') {
                return fail("the attribute " + name + " has no value");
            }
            ++at_;
            skipBlanks();
            const char quote = at_ < bytes_.size() ? bytes_[at_] : '\0';
            if (quote != '"' && quote != '\'') {
                return fail("the value of " + name + " is not in quotes");
            }
            ++at_;
            std::string value;
            while (at_ < bytes_.size() && bytes_[at_] != quote) {
                if (bytes_[at_] == '&') {
                    if (!readReference(value)) {
                        return fail("an unknown or malformed reference");
                    }
                } else if (bytes_[at_] == '<') {
                    return fail("a < in the value of " + name);
                } else {
                    // A raw tab or line break in a value becomes a space, as XML prescribes; one
                    // written as a reference, such as &#10;, is kept by the branch above.
                    value.push_back(isBlank(bytes_[at_]) ? ' ' : bytes_[at_]);
                    ++at_;
                }
            }
            if (at_ >= bytes_.size()) {
                return fail("the value of " + name + " does not end");
            }
            ++at_;
            event.attributes.emplace_back(std::move(name), std::move(value));
        }
        // Tested before the push, so with the default limit of 64 the 64th level is accepted and
        // the 65th is refused.
        if (open_.size() >= maxDepth_) {
            return fail("elements nested deeper than " + std::to_string(maxDepth_));
        }
        sawRoot_ = true;
        open_.push_back(event.name);
        return event;
    }
    if (!text.text.empty() && !open_.empty()) {
        return fail("the document ends inside <" + open_.back() + ">");
    }
    // Reached when the input runs out. An empty input, or one of blanks and comments alone, has no
    // root; otherwise the innermost open element is named.
    if (!open_.empty() || !sawRoot_) {
        return fail(open_.empty() ? "no root element"
                                  : "the document ends inside <" + open_.back() + ">");
    }
    return XmlEvent{};
}

}  // namespace text_formats
