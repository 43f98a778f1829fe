/*
 * Renders plain text as the XML of a Word document part and packs that part with two fixed ones
 * into a zip archive. The two public functions are separate steps: docx_document_xml builds the
 * part in memory under a size limit, and its result is then given to write_docx_package, which
 * writes it as it stands. The text goes between a fixed opening and a fixed closing, one decoded
 * code point at a time.
 */
#include "core/src/docx.hpp"

#include <array>

#include "core/src/utf8.hpp"
#include "core/src/zip_writer.hpp"

namespace nembra::core {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">\n"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>\n"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>\n"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>\n"
    "</Types>";

constexpr std::string_view kRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">\n"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>\n"
    "</Relationships>";

constexpr std::string_view kDocumentOpen =
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:body><w:p><w:r><w:t xml:space=\"preserve\">";
constexpr std::string_view kDocumentClose = "</w:t></w:r></w:p><w:sectPr/></w:body></w:document>";
// Closes the open text element and opens another in the same run, so the nesting is the same
// before and after it and kDocumentClose still fits after any number of breaks. The new element
// needs its own preserve attribute, or spaces at its edges could be dropped.
constexpr std::string_view kLineBreak = "</w:t><w:br/><w:t xml:space=\"preserve\">";

// Line feed and carriage return count as unholdable here too; append_escaped deals with both
// before it asks.
bool xml_cannot_hold(char32_t c) {
    return (c < 0x20 && c != U'\t') || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF;
}

void append_escaped(std::string& out, char32_t c) {
    switch (c) {
        case U'\n': out += kLineBreak; return;
        case U'\r': return;
        case U'"': out += "&quot;"; return;
        case U'&': out += "&amp;"; return;
        case U'\'': out += "&apos;"; return;
        case U'<': out += "&lt;"; return;
        case U'>': out += "&gt;"; return;
        default: append_utf8(out, xml_cannot_hold(c) ? kReplacementCharacter : c);
    }
}

}  // namespace

std::expected<std::string, std::uint64_t> docx_document_xml(std::string_view text, std::size_t limit) {
    std::string xml;
    // Only a starting size: escapes outgrow it, since one '&' becomes five bytes.
    xml.reserve(kDeclaration.size() + kDocumentOpen.size() + text.size() + kDocumentClose.size());
    xml += kDeclaration;
    xml += kDocumentOpen;
    if (xml.size() > limit) return std::unexpected(xml.size());
    for (std::size_t i = 0; i < text.size();) {
        const DecodedCodePoint d = decode_utf8(text, i);
        // The loop needs a length of at least one for every sequence, ill-formed ones included, to
        // come to an end.
        i += d.length;
        append_escaped(xml, d.code_point);
        // Checking after each code point keeps the overshoot to one expansion, at most the 39
        // bytes of kLineBreak. A size equal to the limit still passes.
        if (xml.size() > limit) return std::unexpected(xml.size());
    }
    xml += kDocumentClose;
    return xml;
}

std::expected<void, std::string> write_docx_package(platform::NativeHandle fd, std::string_view document_xml) {
    // The name of the third entry is also spelled in kContentTypes, there with a leading slash,
    // and in kRelationships; all three must change together or a reader will not find the
    // document.
    const std::array<ZipEntry, 3> entries{{
        {"[Content_Types].xml", kContentTypes},
        {"_rels/.rels", kRelationships},
        {"word/document.xml", document_xml},
    }};
    return write_zip_archive(fd, entries);
}

}  // namespace nembra::core
