#pragma once
// A small pull reader of XML as office documents write it: elements with attributes, text,
// the five named entities and character references, CDATA; the declaration, comments and
// processing instructions are passed over, and a document type is refused (its entities are
// not expanded). Names are given without their namespace prefix ("x:row" is "row"): the
// parts read here use one vocabulary each. It takes any bytes, never reads outside them,
// limits nesting, and does no I/O.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace text_formats {

struct XmlEvent {
    enum class Kind { Start, End, Text, Finished, Failed };
    Kind kind = Kind::Finished;
    std::string name;                                             // Start and End
    std::vector<std::pair<std::string, std::string>> attributes;  // Start
    std::string text;  // Text (line ends made LF, references decoded); Failed: why

    // The attribute's value, or "" when the element has none of that name.
    std::string_view attribute(std::string_view name) const;
    bool hasAttribute(std::string_view name) const;
};

class XmlReader {
  public:
    explicit XmlReader(std::string_view bytes, std::size_t maxDepth = 64)
        : bytes_(bytes), maxDepth_(maxDepth) {}

    // The next event; Finished at the end of the root element, Failed (for good) on an
    // error. An empty element gives a Start and then an End.
    XmlEvent next();
    std::size_t depth() const { return open_.size(); }

  private:
    XmlEvent fail(std::string why);
    bool readName(std::string& name);
    bool readReference(std::string& out);
    void skipBlanks();

    std::string_view bytes_;
    std::size_t maxDepth_;
    std::size_t at_ = 0;
    std::vector<std::string> open_;
    bool pendingEnd_ = false;
    bool sawRoot_ = false;
    bool failed_ = false;
};

}  // namespace text_formats
