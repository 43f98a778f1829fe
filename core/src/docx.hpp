#pragma once
// A minimal Word document (.docx): the three parts of a WordprocessingML package whose body is
// one paragraph of one run holding a plain text, with its line breaks and white space kept.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "platform/src/handle.hpp"

namespace nembra::core {

// The document part for `text`: tabs kept, each line feed a line break, carriage returns
// dropped, the XML specials escaped, and characters XML cannot hold (other controls, C1, the
// noncharacters U+FFFE and U+FFFF, ill-formed bytes) as U+FFFD. Fails with the length reached
// once the part (closing tags not yet counted) grows past `limit` bytes.
std::expected<std::string, std::uint64_t> docx_document_xml(std::string_view text, std::size_t limit);

// Writes the package ([Content_Types].xml, _rels/.rels, word/document.xml, in this order) to the
// open descriptor. The error is the archive library's text.
std::expected<void, std::string> write_docx_package(platform::NativeHandle fd, std::string_view document_xml);

}  // namespace nembra::core
