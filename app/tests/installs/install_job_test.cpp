/*
 * Pins the exact wording of install errors and progress lines by comparing tables of values with
 * their expected texts. Errors go through InstallError::text() and progress through
 * format_install_progress; no job, server or file takes part, so a failure here points at the
 * formatting alone. Other install tests compare some of the same messages, so a change of wording
 * has to be made there too.
 */
#include "app/src/installs/install_job.hpp"

#include <gtest/gtest.h>

namespace nembra::app {
namespace {

using namespace install_error;

TEST(InstallError, EveryVariantHasItsText) {
    // The unsafe entry's name is quoted with its own quote escaped, so a name holding a quote
    // cannot seem to end early in the message.
    const std::pair<InstallError, std::string_view> cases[] = {
        {{Cancelled{}}, "managed install was cancelled"},
        {{Message{"as it is"}}, "as it is"},
        {{DownloadFailed{"https://h/x.tgz", "connection reset"}}, "could not download https://h/x.tgz: connection reset"},
        {{HttpStatus{"https://h/x.tgz", 404}}, "download https://h/x.tgz failed with HTTP status 404"},
        {{Verification{"SHA-256", "aa", "bb"}}, "SHA-256 verification failed: expected aa, got bb"},
        {{UnsafeArchiveEntry{"a\"b/../c", "parent traversal"}},
         "archive entry \"a\\\"b/../c\" is unsafe: parent traversal"},
        {{UnsupportedArchive{ArchiveTarXz{}}}, "archive format TarXz is not supported yet"},
        {{SafetyLimit{"archive entries", 100000}}, "archive entries exceeds the safety limit of 100000"},
        {{Filesystem{"/tmp/x", platform::IoError::from_errno(ENOSPC)}},
         "filesystem error at /tmp/x: No space left on device (os error 28)"},
        {{ManifestNotPersisted{"disk full"}}, "could not persist managed install manifest: disk full"},
        {{SpawnFailed{"/bin/npm", "not found"}}, "could not start /bin/npm: not found"},
        {{TimedOut{"/bin/npm", 300}}, "/bin/npm exceeded the managed install timeout of 300 seconds"},
        {{MissingPrerequisite{"no Python 3.8 to 3.13 was found"}}, "no Python 3.8 to 3.13 was found"},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(error.text(), text);
    // A name of bytes that are not UTF-8 (only where names are bytes: Windows' are UTF-16) is shown lossily.
    if (std::filesystem::path::preferred_separator == '/') {
        // The byte 0xff never occurs in valid UTF-8; it becomes U+FFFD, whose encoding is the
        // three bytes ef bf bd.
        EXPECT_EQ((InstallError{Filesystem{"/tmp/x\xff", platform::IoError::from_errno(ENOSPC)}}.text()),
                  "filesystem error at /tmp/x\xef\xbf\xbd: No space left on device (os error 28)");
    }
}

// The third string is shown, trimmed, if it holds more than whitespace; otherwise the second is.
// So "out" with " err \n" gives "err", while " \n\t" counts as blank and gives way to "the
// output". A missing status reads "unknown", but -1 is printed as a number, and with both strings
// empty the text simply ends after the colon.
TEST(InstallError, FailedProgramShowsItsStatusAndOutput) {
    struct Case {
        ExitedUnsuccessfully e;
        std::string_view text;
    } cases[] = {
        {{"/n", "out", " err \n", 1, false}, "/n exited unsuccessfully (status 1): err"},
        {{"/n", "out", "", std::nullopt, false}, "/n exited unsuccessfully (status unknown): out"},
        {{"/n", "", "x", -1, false}, "/n exited unsuccessfully (status -1): x"},
        {{"/n", "", "x", 2, true}, "/n exited unsuccessfully (status 2) with truncated output: x"},
        {{"/n", "\n the output \n", " \n\t", 3, false}, "/n exited unsuccessfully (status 3): the output"},
        {{"/n", "", "", 4, false}, "/n exited unsuccessfully (status 4): "},
    };
    for (const auto& c : cases) EXPECT_EQ(InstallError{c.e}.text(), c.text);
}

TEST(InstallProgress, RenderedByWhatIsKnown) {
    using P = InstallPhase;
    // The fields are total bytes, total entries, bytes so far, entries so far and phase. The phase
    // picks the pair: with totals 1000 and 5, a download at 10 bytes and 3 entries shows "10 /
    // 1000 bytes". Without a total, extraction still shows its count, but a download shows the
    // phase name alone.
    const std::pair<InstallProgress, std::string_view> cases[] = {
        {phase_progress(P::PersistingManifest), "Persisting manifest"},
        {{std::nullopt, std::nullopt, 0, 12, P::Extracting}, "Extracting: 12 entries"},
        {{std::nullopt, 40, 0, 12, P::Extracting}, "Extracting: 12 / 40 entries"},
        {{1000, std::nullopt, 0, 0, P::Downloading}, "Downloading: 0 / 1000 bytes"},
        {{1000, 5, 10, 3, P::Downloading}, "Downloading: 10 / 1000 bytes"},
        {{std::nullopt, std::nullopt, 500, 0, P::Downloading}, "Downloading"},
        {phase_progress(P::Installing), "Installing"},
        {phase_progress(P::Activating), "Activating"},
    };
    for (const auto& [progress, text] : cases) EXPECT_EQ(format_install_progress(progress), text);
}

}  // namespace
}  // namespace nembra::app
