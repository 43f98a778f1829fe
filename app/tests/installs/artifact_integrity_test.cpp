/*
 * Checks how a pinned digest is accepted, computed and compared, with no network involved.
 * new_artifact_verifier takes or refuses the pin, update() feeds it data, and
 * verify_artifact_integrity ends the run with success or a message; the helper verify() walks that
 * path and returns the outcome as text. The other tests compare digests of the same data cut into
 * different pieces, and check the URL and pin test that needs no data.
 */
#include "app/src/installs/artifact_integrity.hpp"

#include <gtest/gtest.h>

#include "core/src/base64.hpp"

namespace nembra::app {
namespace {

// SHA-256 and SHA-512 of "abc" (FIPS 180-4 examples).
constexpr std::string_view kAbc256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// The prefix "sha512-" is 7 characters long, which is why tests below use substr(7) to get the
// bare base64.
const std::string kAbc512 =
    "sha512-3a81oZNherrMQXNJriBBMRLm+k6JqX6iCp7u5ktV05ohkpkqJ0/BqDa6PCOj/uu9RU1EI2Q86A4qmslPpUyknw==";

// Gives "ok" or the failure text. A refused pin is marked "bad pin: ", so it cannot be mistaken
// for a mismatch. An empty list checks the digest of no bytes at all.
std::string verify(const ArtifactDigest& digest, std::initializer_list<std::string_view> pieces) {
    auto v = new_artifact_verifier(digest);
    if (!v) return "bad pin: " + v.error().text();
    for (auto p : pieces) v->update(p);
    // The verifier is moved in and used up, so no further update() may follow.
    auto r = verify_artifact_integrity(std::move(*v));
    return r ? "ok" : r.error().text();
}

TEST(ArtifactIntegrity, MalformedPinsAreRefusedWithTheirMessage) {
    // 64 bytes encode to 88 characters: 63 bytes give 84, and the last byte gives 2 more plus
    // "==". Keeping 86 cuts off just the padding, which is enough for a refusal.
    const std::string pad86 = core::base64_encode(std::string(64, 'a')).substr(0, 86);
    struct Case {
        ArtifactDigest digest;
        // The messages tell the failures apart. Nothing after "sha512-" is valid base64 for 0
        // bytes, so it fails on length, as the 48-byte value does. "sha" is shorter than the
        // prefix and must fail as a wrong prefix.
        std::string_view message;
    } cases[] = {
        {Sha256Hex{std::string(63, 'a')}, "expected 32-byte lowercase hexadecimal digest"},
        {Sha256Hex{std::string(65, 'a')}, "expected 32-byte lowercase hexadecimal digest"},
        {Sha256Hex{std::string(63, 'a') + "g"}, "expected 32-byte lowercase hexadecimal digest"},
        {Sha256Hex{std::string(63, 'a') + " "}, "expected 32-byte lowercase hexadecimal digest"},
        {Sha512Integrity{"sha512-" + pad86}, "SHA-512 integrity must be base64"},
        {Sha512Integrity{"sha512-"}, "SHA-512 integrity must decode to 64 bytes"},
        {Sha512Integrity{"sha512-" + core::base64_encode(std::string(48, 'a'))},
         "SHA-512 integrity must decode to 64 bytes"},
        {Sha512Integrity{"sha256-" + kAbc512.substr(7)}, "SHA-512 integrity must start with sha512-"},
        {Sha512Integrity{"SHA512-" + kAbc512.substr(7)}, "SHA-512 integrity must start with sha512-"},
        {Sha512Integrity{"sha"}, "SHA-512 integrity must start with sha512-"},
    };
    for (const auto& c : cases) {
        auto v = new_artifact_verifier(c.digest);
        ASSERT_FALSE(v);
        EXPECT_EQ(v.error().text(), c.message);
    }
}

TEST(ArtifactIntegrity, VerifiesStreamedPiecesAndReportsMismatches) {
    EXPECT_EQ(verify(Sha256Hex{std::string(kAbc256)}, {"abc"}), "ok");
    EXPECT_EQ(verify(Sha256Hex{std::string(kAbc256)}, {"a", "b", "c"}), "ok");
    // A pin in upper case still matches. The mismatch below shows that the message repeats the pin
    // as it was given, while the computed digest is printed in lower case.
    std::string upper(kAbc256);
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(verify(Sha256Hex{upper}, {"ab", "c"}), "ok");
    EXPECT_EQ(verify(Sha512Integrity{kAbc512}, {"abc"}), "ok");
    EXPECT_EQ(verify(Sha256Hex{upper}, {"abd"}),
              "SHA-256 verification failed: expected " + upper +
                  ", got a52d159f262b2c6ddb724a61840befc36eb30c88877a4030b65cbe86298449c9");
    // With no pieces, the computed value is the digest of empty input.
    EXPECT_EQ(verify(Sha512Integrity{kAbc512}, {}),
              "SHA-512 verification failed: expected " + kAbc512 +
                  ", got sha512-z4PhNX7vuL3xVChQ1m2AB9Yg5AULVxXcg/SpIdNs6c5H0NE8XYXysP+DGNKHfuwvY7kxvUdBeoGlODJ6+SfaPg==");

    // Pieces that straddle the 64- and 128-byte block boundaries give the one-piece result.
    std::string data(1000, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    for (auto algorithm : {core::DigestAlgorithm::Sha256, core::DigestAlgorithm::Sha512}) {
        core::StreamingDigest whole(algorithm), bytewise(algorithm), odd(algorithm);
        whole.update(data);
        for (char ch : data) bytewise.update(std::string_view(&ch, 1));
        // Pieces of 127 bytes end at 127, 254, 381 and so on, so the cuts drift across the block
        // edges. The last piece starts at 889 and has 111 bytes, because substr() stops at the end
        // of the data.
        for (size_t at = 0; at < data.size(); at += 127) odd.update(std::string_view(data).substr(at, 127));
        const std::string w = whole.finish();
        EXPECT_EQ(bytewise.finish(), w);
        EXPECT_EQ(odd.finish(), w);
    }
}

TEST(ArtifactIntegrity, HexAndSourceChecks) {
    EXPECT_EQ(lowercase_hex(std::string(32, '\0')), std::string(64, '0'));
    // 0x01 must keep its leading zero, and 0xab and 0xff are negative where char is signed, so
    // they must be converted as unsigned bytes.
    EXPECT_EQ(lowercase_hex("\x01\xab\xff"), "01abff");
    EXPECT_TRUE(check_artifact_source("https://example.org/a.zip", Sha256Hex{std::string(kAbc256)}));
    for (auto url : {"http://example.org/a.zip", "HTTPS://example.org/a.zip", "https:/"}) {
        auto r = check_artifact_source(url, Sha256Hex{std::string(kAbc256)});
        ASSERT_FALSE(r) << url;
        EXPECT_EQ(r.error().text(), "managed download URL must use HTTPS: " + std::string(url));
    }
    // The URL is acceptable here, so the error comes from the pin.
    EXPECT_EQ(check_artifact_source("https://example.org/a", Sha256Hex{"x"}).error().text(),
              "expected 32-byte lowercase hexadecimal digest");
    // A digest not pinned at all says so.
    EXPECT_EQ(check_artifact_source("https://example.org/a", Sha512Integrity{""}).error().text(),
              "no download digest is pinned for https://example.org/a, so it cannot be checked and is not downloaded");
}

}  // namespace
}  // namespace nembra::app
