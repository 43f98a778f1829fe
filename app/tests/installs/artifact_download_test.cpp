/*
 * Runs downloads against a local HTTPS server and checks the error text, the file on disk and the
 * progress events. The fixture holds the server, a staging directory, the cancel flag and the
 * event channel. Its fetch() wraps a server path and a digest into an artifact and hands it to
 * download_and_verify_artifact, and progress() empties the channel afterwards. A body has to be
 * given to serve() before a test can fetch it under /files or through /redirect.
 */
#include "app/src/installs/artifact_download.hpp"

#include <gtest/gtest.h>

#include "app/tests/installs/https_fixture.hpp"
#include "core/src/installs/streaming_digest.hpp"

namespace nembra::app {
namespace {

namespace fs = std::filesystem;
using nembra::testing::TempDir;

// Computes the pin from the bytes being served, so the tests need no digest constants. finish()
// returns raw bytes, which become the 64 hex characters of a pin.
std::string sha256_of(std::string_view bytes) {
    core::StreamingDigest d(core::DigestAlgorithm::Sha256);
    d.update(bytes);
    return lowercase_hex(d.finish());
}

struct Download : ::testing::Test {
    app::testing::HttpsFixture server;
    TempDir staging;
    InstallCancelFlag cancel = new_install_cancel_flag();
    std::pair<platform::Sender<InstallEvent>, platform::Receiver<InstallEvent>> events =
        platform::make_channel<InstallEvent>();

    // A missing tool skips the test, but a server that does not start although the tools are there
    // counts as a failure. Either way the test body does not run.
    void SetUp() override {
        if (auto missing = app::testing::HttpsFixture::missing_tool()) GTEST_SKIP() << *missing;
        ASSERT_TRUE(server.up()) << "the local HTTPS server did not start";
    }

    std::expected<void, InstallError> fetch(const ArtifactDownloader& downloader, std::string_view path,
                                            std::string digest, const fs::path& to) {
        // The archive kind just fills its field: these tests compare the downloaded bytes and do
        // not unpack them.
        DownloadableArtifact artifact{Sha256Hex{std::move(digest)}, ArchiveZip{}, server.url(path), 0};
        return download_and_verify_artifact(downloader, artifact, to, cancel, events.first);
    }
    // Events taken here are gone from the channel, so a call after each download sees that
    // download's progress alone.
    std::vector<InstallProgress> progress() {
        std::vector<InstallProgress> out;
        while (auto e = events.second.try_recv())
            if (auto* p = std::get_if<InstallProgress>(&*e)) out.push_back(*p);
        return out;
    }
};

TEST_F(Download, GoodArtifactStreamsIntoANewFileWithProgress) {
    std::string body(200'000, '\0');
    // The pattern repeats every 251 bytes, which does not divide evenly into power-of-two buffer
    // sizes, so a piece that is lost, doubled or swapped changes the body.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i % 251);
    server.serve("tool.zip", body);
    ArtifactDownloader downloader(server.client_settings());
    // Straight, and through an https redirect.
    for (auto path : {"/files/tool.zip", "/redirect/tool.zip"}) {
        // path[1] is promoted to an integer, so the names are "a102" for the 'f' of /files and
        // "a114" for the 'r' of /redirect. They must differ, because a destination that already
        // exists is refused.
        const fs::path to = staging / (std::string("a") + std::to_string(path[1]));
        auto r = fetch(downloader, path, sha256_of(body), to);
        ASSERT_TRUE(r) << r.error().text();
        EXPECT_EQ(platform::read_small_file(to, 1 << 20).value(), body);
        auto p = progress();
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.back().bytes, body.size());
        EXPECT_EQ(p.back().total_bytes, body.size());
        EXPECT_EQ(p.back().phase, InstallPhase::Downloading);
    }
}

TEST_F(Download, RefusalsAndFailures) {
    server.serve("tool.zip", "the real bytes");
    server.serve("empty", "");
    // The 2 s limit ends the /stall case quickly, and the cap of 100'000 bytes lets a body of
    // 300'000 go over it.
    ArtifactDownloader downloader(server.client_settings(std::chrono::seconds(2)), 100'000);
    // Keeps the default cap of 1073741824 bytes (1 GiB), which the /announce-over-cap case must
    // exceed by its announced length alone.
    ArtifactDownloader full_cap(server.client_settings());
    const std::string good = sha256_of("the real bytes");
    struct Case {
        const ArtifactDownloader* downloader;
        std::string path;
        // The pin given to fetch(). Cases about status, size, timeout or redirect use a
        // well-formed one, so their error cannot come from the pin.
        std::string digest;
        std::string want_prefix;
        bool file_left;  // the partial file stays for the staging directory to remove
    } cases[] = {
        {&downloader, "/files/tool.zip", std::string(64, '0'),
         "SHA-256 verification failed: expected " + std::string(64, '0') + ", got " + good, true},
        {&downloader, "/files/empty", good, "SHA-256 verification failed", true},
        {&downloader, "/status/404", good, "download " + server.url("/status/404") + " failed with HTTP status 404",
         false},
        {&full_cap, "/announce-over-cap", good, "download size exceeds the safety limit of 1073741824", true},
        {&downloader, "/unannounced/300000", good, "download size exceeds the safety limit of 100000", true},
        {&downloader, "/stall", good, "could not download " + server.url("/stall") + ": Timeout was reached", true},
        {&downloader, "/redirect-http/tool.zip", good,
         "could not download " + server.url("/redirect-http/tool.zip") + ": ", false},
        {&downloader, "/files/tool.zip", "sha", "expected 32-byte lowercase hexadecimal digest", true},
    };
    // Files are named by position in the table: "3" is the announced length over the cap and "4"
    // the unannounced body. The size checks after the loop rely on this, so a case inserted before
    // them shifts both names.
    int n = 0;
    for (const auto& c : cases) {
        const fs::path to = staging / std::to_string(n++);
        auto r = fetch(*c.downloader, c.path, c.digest, to);
        ASSERT_FALSE(r) << c.path;
        EXPECT_TRUE(r.error().text().starts_with(c.want_prefix)) << c.path << ": " << r.error().text();
        // Shows how far each attempt got: a 404 or a refused redirect leaves no file, while a
        // size, timeout or digest failure does.
        EXPECT_EQ(fs::exists(to), c.file_left) << c.path;
    }
    // The announced length is refused before any body byte is written.
    EXPECT_EQ(fs::file_size(staging / "3"), 0u);
    // Over the running cap: the crossing piece is in the file, nothing after it.
    EXPECT_GT(fs::file_size(staging / "4"), 100'000u);
    // Less than the 300'000 bytes in the path, so the transfer stopped partway.
    EXPECT_LT(fs::file_size(staging / "4"), 300'000u);
}

TEST_F(Download, RefusedBeforeAnyThreadOrFile) {
    ArtifactDownloader downloader(server.client_settings());
    for (std::string url : {"http://127.0.0.1/x", "HTTPS://127.0.0.1/x", "https:/"}) {
        auto s = downloader.open_artifact_download(url, cancel);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error().text(), "managed download URL must use HTTPS: " + url);
    }
    cancel->store(true);
    // Nothing was served as /files/x, yet the error is the cancellation, so the flag is checked
    // before the request can fail for its own reasons.
    auto s = downloader.open_artifact_download(server.url("/files/x"), cancel);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().text(), "managed install was cancelled");

    // A destination that exists is left as it was.
    *cancel = false;
    server.serve("tool.zip", "new");
    const fs::path there = staging.write("there", "old");
    // The pin matches the served bytes and the flag is down again, so the existing file is the one
    // thing left to cause the failure.
    auto r = fetch(downloader, "/files/tool.zip", sha256_of("new"), there);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().text().starts_with("filesystem error at " + there.string())) << r.error().text();
    EXPECT_EQ(platform::read_small_file(there, 10).value(), "old");
}

TEST_F(Download, WithoutTheTestAuthorityTheServerIsNotTrusted) {
    server.serve("tool.zip", "x");
    core::HttpsClientSettings settings;  // the system's authorities only
    settings.total_timeout = std::chrono::seconds(20);
    ArtifactDownloader downloader(settings);
    // The body is served and its pin is right, so the failure has to come from the connection, and
    // it must come before the file is created.
    auto r = fetch(downloader, "/files/tool.zip", sha256_of("x"), staging / "x");
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().text().starts_with("could not download ")) << r.error().text();
    EXPECT_FALSE(fs::exists(staging / "x"));
}

TEST_F(Download, CancelWhileStreamingEndsTheDownload) {
    ArtifactDownloader downloader(server.client_settings());
    // fetch() blocks the test's own thread, so another one raises the flag. The 300 ms give the
    // request time to start.
    std::thread raiser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel->store(true);
    });
    auto r = fetch(downloader, "/stall", std::string(64, '0'), staging / "s");
    // Joined before the assertion: a failed ASSERT returns from the test at once, and destroying a
    // thread that is still joinable ends the whole program.
    raiser.join();
    ASSERT_FALSE(r);
    // Whether the worker or the reader sees the flag first, the cut-off body is never checked.
    EXPECT_EQ(r.error().text(), "managed install was cancelled");
}

}  // namespace
}  // namespace nembra::app
