#pragma once
// The benchmark's baseline: the least a durable rewrite of a level file must do.

#include <string>
#include <vector>

namespace bank::bench {

// Reads the named file whole in one call, marks every record available, and writes it back
// durably in one call: to a temporary file, flushed, then put in place of the old one, with
// the same platform calls the restore uses.
void rewriteDurably(const std::string& name, std::vector<unsigned char>& buffer);

// The same with one call per 280-byte record, as the record file layer must: the least any
// restore under that rule can cost.
void rewriteDurablyByRecord(const std::string& name, std::vector<unsigned char>& buffer);

}  // namespace bank::bench
