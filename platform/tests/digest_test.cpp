/*
 * Checks three digest kinds against known results, once with the whole message in a single call
 * and once with a stream fed in pieces. Both tests go through the same table, so the two ways are
 * held to the same answers. Digests come back as raw bytes and are turned into hex for the
 * comparison.
 */
#include "platform/src/digest.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace nembra::platform {
namespace {

std::string hex(std::string_view bytes) {
    std::string out;
    // Two digits for each byte keep leading zeros, so 0x0a gives "0a" and the text is twice as
    // long as the digest. The table uses the same lowercase form.
    for (unsigned char c : bytes) out += fmt::format("{:02x}", c);
    return out;
}

struct Vector {
    DigestKind kind;
    std::string bytes;
    std::string_view digest;
};

// FIPS 180's examples: nothing, "abc", and a million "a" (past every block and padding edge).
const Vector kVectors[] = {
    {DigestKind::Sha1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {DigestKind::Sha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {DigestKind::Sha1, std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {DigestKind::Sha256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {DigestKind::Sha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {DigestKind::Sha256, std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {DigestKind::Sha512, "",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
     "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
    {DigestKind::Sha512, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
     "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {DigestKind::Sha512, std::string(1000000, 'a'),
     "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
     "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
};

TEST(Digest, OneShotGivesTheKnownDigests) {
    for (const Vector& v : kVectors) {
        const std::string digest = digest_of(v.kind, v.bytes);
        // The raw length is checked apart from the text: 20 bytes for Sha1, 32 for Sha256 and 64
        // for Sha512.
        EXPECT_EQ(digest.size(), digest_length(v.kind));
        EXPECT_EQ(hex(digest), v.digest) << v.bytes.size() << " bytes";
    }
}

TEST(Digest, AStreamCutAnywhereGivesTheSameDigest) {
    // Pieces of every size around a block (64 and 128 bytes), empty ones included.
    for (const Vector& v : kVectors) {
        auto stream = DigestStream::start(v.kind);
        ASSERT_TRUE(stream);
        std::size_t at = 0;
        // Sizes run from 0 to 199 and start again, so "abc" goes in as nothing, "a" and "bc". One
        // round takes 19900 bytes, so the million bytes need just over 50 rounds and the cuts fall
        // at many places in a block. The empty message skips the loop and is finished without any
        // update.
        for (std::size_t n = 0; at < v.bytes.size(); n = (n + 1) % 200) {
            // The last piece is cut to what is left of the message.
            const std::size_t piece = std::min(n, v.bytes.size() - at);
            stream->update(std::string_view(v.bytes).substr(at, piece));
            at += piece;
        }
        EXPECT_EQ(hex(stream->finish()), v.digest) << v.bytes.size() << " bytes";
    }
}

}  // namespace
}  // namespace nembra::platform
