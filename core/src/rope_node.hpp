#pragma once
// The nodes of the rope's B-tree, with an intrusive atomic reference count.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/src/text_metrics.hpp"

namespace nembra::core::rope_detail {

inline constexpr size_t kMaxChunk = 1024;
inline constexpr size_t kMinChunk = kMaxChunk / 2;
inline constexpr size_t kMaxChildren = 16;
inline constexpr size_t kMinChildren = kMaxChildren / 2;

struct Node {
    std::atomic<uint32_t> refs{1};
    uint8_t height = 0;  // 0 for a leaf
};

void destroy_node(Node* node) noexcept;

// A counted reference to a node.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(Node* adopted) : p_(adopted) {}
    NodeRef(const NodeRef& o) : p_(o.p_) {
        if (p_) p_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    NodeRef(NodeRef&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    NodeRef& operator=(NodeRef o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~NodeRef() { reset(); }
    void reset() noexcept {
        if (p_ && p_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy_node(p_);
        p_ = nullptr;
    }
    Node* get() const { return p_; }
    // Gives up the reference without dropping it; the caller adopts it into a new NodeRef.
    Node* release() noexcept { return std::exchange(p_, nullptr); }
    explicit operator bool() const { return p_ != nullptr; }
    // Only this reference holds the node, so it may be changed in place: nobody else can gain a
    // reference to it. The acquire pairs with the release of other holders' drops.
    bool unique() const { return p_->refs.load(std::memory_order_acquire) == 1; }

private:
    Node* p_ = nullptr;
};

// A chunk of text; its bytes follow the header in the same allocation.
struct Leaf : Node {
    uint16_t len = 0;
    uint16_t cap = 0;
    char* data() { return reinterpret_cast<char*>(this + 1); }
    const char* data() const { return reinterpret_cast<const char*>(this + 1); }
};

// The children's counts are kept field by field, so that a descent by one count reads one
// short array.
struct Inner : Node {
    uint8_t count = 0;
    NodeRef child[kMaxChildren];
    uint64_t bytes[kMaxChildren] = {};
    uint64_t chars[kMaxChildren] = {};
    uint64_t utf16[kMaxChildren] = {};
    uint64_t breaks[kMaxChildren] = {};

    TextMetrics metrics(size_t k) const { return TextMetrics{bytes[k], chars[k], utf16[k], breaks[k]}; }
    void set_metrics(size_t k, const TextMetrics& m) {
        bytes[k] = m.bytes, chars[k] = m.chars, utf16[k] = m.utf16, breaks[k] = m.breaks;
    }
};

}  // namespace nembra::core::rope_detail
