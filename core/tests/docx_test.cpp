/*
 * Checks a document package made from plain text by reading it back with Python programs instead
 * of the code that wrote it. The fixture writes the package into a temporary directory, runs a
 * script on it and hands back what the script printed. One script inspects the zip entries and the
 * XML, the other opens the file through python-docx; both must find the same text. A last test
 * writes to a handle that cannot be written to. Tests whose tools are not installed are skipped.
 */
#include "core/src/docx.hpp"

#include <gtest/gtest.h>

#include "core/tests/temp_dir.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/open_nofollow.hpp"
#include "platform/src/run_helper.hpp"

namespace nembra::core {
namespace {

using nembra::testing::TempDir;

// Checks the package as zip and XML tools see it and prints the text of its paragraph, line
// breaks as line feeds.
constexpr std::string_view kInspect = R"(
import sys, zipfile, xml.dom.minidom
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
infos = z.infolist()
print(" ".join(i.filename for i in infos))
for i in infos:
    assert i.compress_type == zipfile.ZIP_DEFLATED, i.filename
    assert i.date_time == (1980, 1, 1, 0, 0, 0), i.date_time
    xml.dom.minidom.parseString(z.read(i))  # well formed
doc = xml.dom.minidom.parseString(z.read("word/document.xml"))
W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
out = []
for node in doc.getElementsByTagNameNS(W, "r")[0].childNodes:
    if node.localName == "t":
        out.append("".join(c.data for c in node.childNodes))
    elif node.localName == "br":
        out.append("\n")
sys.stdout.write("".join(out))
)";

// A word processor's reading of the document: python-docx opens the package through its
// content types and relationships, as Word does.
constexpr std::string_view kWordProcessor = R"(
import sys, docx
d = docx.Document(sys.argv[1])
sys.stdout.write("\n".join(p.text for p in d.paragraphs))
)";

struct DocxPackage : ::testing::Test {
    TempDir dir;

    std::filesystem::path write(std::string_view text) {
        // Text first becomes the document's XML, which is then packed into a newly created file.
        // The expectations do not stop the function, so a path is returned even after a failure.
        auto xml = docx_document_xml(text, 1 << 20);
        EXPECT_TRUE(xml.has_value());
        const auto path = dir / "out.docx";
        // Frees the name if the test has written before; with no such file, remove just returns
        // false.
        std::filesystem::remove(path);
        auto fd = platform::create_new_file(path, 0600);
        EXPECT_TRUE(fd);
        // If the file could not be created, the invalid handle is passed on instead of reading an
        // empty result.
        auto written = write_docx_package(fd ? fd->get() : platform::no_handle, xml.value_or(""));
        EXPECT_TRUE(written.has_value()) << written.error();
        return path;
    }

    // Gives nothing when there is no interpreter or it could not be run, which never equals an
    // expected text. A script that fails, for example on one of its asserts, is reported with its
    // error output.
    std::optional<std::string> python(std::string_view script, const std::filesystem::path& docx,
                                      std::optional<std::filesystem::path> python = platform::find_program("python3")) {
        if (!python) return std::nullopt;
        platform::HelperRequest request;
        request.program = *python;
        request.args = {"-c", std::string(script), docx.string()};
        request.capture_output = true;
        request.time_limit = std::chrono::seconds(60);
        auto ran = platform::run_helper(request);
        EXPECT_TRUE(ran.has_value());
        if (!ran) return std::nullopt;
        EXPECT_EQ(ran->exit_code, 0) << ran->error_output;
        return ran->output;
    }
};

// Double spaces, a tab and XML's special characters must survive. CR LF counts as one line break,
// so "\r\n\n" comes back as two line feeds. XML 1.0 cannot hold the control character 0x01, so
// U+FFFD, the bytes EF BF BD, takes its place.
constexpr std::string_view kText = "Dear  \"Bob\" & <Alice>,\n\tit's\r\n\nfine\x01.";

TEST_F(DocxPackage, ZipAndXmlToolsReadThePartsAndTheText) {
    // Written before the check for Python, so the writing itself is tested even where the rest is
    // skipped.
    auto path = write(kText);
    if (!platform::find_program("python3")) GTEST_SKIP() << "python3 is not installed";
    EXPECT_EQ(python(kInspect, path),
              "[Content_Types].xml _rels/.rels word/document.xml\n"
              "Dear  \"Bob\" & <Alice>,\n\tit's\n\nfine\xef\xbf\xbd.");
}

TEST_F(DocxPackage, AWordProcessorOpensIt) {
    auto path = write(kText);
    // The Debian package installs for the system's interpreter, whatever PATH puts first.
    const std::filesystem::path system_python = "/usr/bin/python3";
    platform::HelperRequest import_docx;
    import_docx.program = system_python;
    import_docx.args = {"-c", "import docx"};
    auto has_docx = platform::run_helper(import_docx);
    if (!has_docx || has_docx->exit_code != 0) GTEST_SKIP() << "python3-docx is not installed";
    // Uses the interpreter that was just probed, as the default one might lack the module.
    EXPECT_EQ(python(kWordProcessor, path, system_python), "Dear  \"Bob\" & <Alice>,\n\tit's\n\nfine\xef\xbf\xbd.");
}

TEST_F(DocxPackage, AWriteThatFailsIsReported) {
    // Leaves an empty file behind, to be reopened below for reading only, so that writes to it
    // fail.
    ASSERT_TRUE(platform::create_new_file(dir / "ro", 0600));
    auto fd = platform::open_existing_nofollow(dir / "ro", platform::OpenAccess::Read, platform::LinkRule::FinalComponent);
    ASSERT_TRUE(fd);
    auto written = write_docx_package(fd->get(), "<x/>");

    ASSERT_FALSE(written);
    EXPECT_FALSE(written.error().empty());
}

}  // namespace
}  // namespace nembra::core
