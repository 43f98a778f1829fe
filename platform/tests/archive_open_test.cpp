// libarchive over a handle: what the zip writer writes, the seekable zip reader (which seeks to
// the central directory at the end) reads back.

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/src/archive_open.hpp"
#include "platform/src/file_create.hpp"
#include "platform/src/path_text.hpp"
#include "platform/src/small_files.hpp"
#include "platform/tests/scratch_folder.hpp"

namespace nembra::platform {
namespace {

// Writes a zip of one regular file. The order is libarchive's: the format before the open, the
// header before the data, the close before the free. It returns nothing because the ASSERT macros
// leave a function with a plain return.
void write_zip(NativeHandle fd, const std::string& name, const std::string& content) {
    archive* a = archive_write_new();
    ASSERT_EQ(archive_write_set_format_zip(a), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_handle(a, fd), ARCHIVE_OK) << archive_error_string(a);
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
    ASSERT_EQ(archive_write_header(a, entry), ARCHIVE_OK) << archive_error_string(a);
    ASSERT_EQ(archive_write_data(a, content.data(), content.size()), static_cast<la_ssize_t>(content.size()));
    archive_entry_free(entry);
    // Closing writes the central directory, without which the seekable reader finds no entry, so
    // its result is checked as well.
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK) << archive_error_string(a);
    archive_write_free(a);
}

TEST(ArchiveOpen, ZipWrittenThroughAHandleReadsBackSeekable) {
    testing::ScratchFolder dir;
    const std::string content(100000, 'x');
    {
        // The writer's handle lives in this block alone and is destroyed before the file is opened
        // for reading.
        auto out = create_new_file(dir / "a.zip");
        ASSERT_TRUE(out) << out.error().text();
        write_zip(out->get(), "inner/file.txt", content);
    }
    auto in = open_regular_for_read(dir / "a.zip");
    ASSERT_TRUE(in) << in.error().text();
    archive* a = archive_read_new();
    archive_read_support_format_zip_seekable(a);
    // A block smaller than the file, so the reader must seek and read more than once.
    ASSERT_EQ(archive_read_open_handle(a, in->get(), 4096), ARCHIVE_OK) << archive_error_string(a);
    archive_entry* entry = nullptr;
    ASSERT_EQ(archive_read_next_header(a, &entry), ARCHIVE_OK) << archive_error_string(a);
    EXPECT_STREQ(archive_entry_pathname(entry), "inner/file.txt");
    // One byte more than the 100000 expected, so an entry that came back too long would show up in
    // the comparison instead of being cut to fit.
    std::string read(content.size() + 1, '\0');
    std::size_t got = 0;
    // A read may give less than was asked for. Zero means the entry's end and a negative count an
    // error; after an error the text is short and the comparison fails.
    for (la_ssize_t n; (n = archive_read_data(a, read.data() + got, read.size() - got)) > 0;) got += static_cast<std::size_t>(n);
    read.resize(got);
    EXPECT_EQ(read, content);
    // The archive holds the one entry and no more.
    EXPECT_EQ(archive_read_next_header(a, &entry), ARCHIVE_EOF);
    archive_read_free(a);
}

TEST(PathText, RoundTripsAndGivesUtf8) {
    // The escapes are UTF-8 for two accented letters and a three-byte character, so a conversion
    // through another encoding would change the bytes.
    const std::string text = "dir/\xc3\xa9t\xc3\xa9 \xe6\x97\xa5.txt";
    EXPECT_EQ(path_text(text_path(text)), text);
    EXPECT_EQ(path_text(text_path(text).filename()), "\xc3\xa9t\xc3\xa9 \xe6\x97\xa5.txt");
}

}  // namespace
}  // namespace nembra::platform
