#pragma once
// The line between "may still be cancelled" and "has begun changing a file" for one hunk
// stage or discard running on a worker. The worker asks at each step boundary whether it was
// cancelled, and claims the mutation right before its first write; a cancellation that comes
// after the claim is refused, and the worker runs to its end and reports what it did.

#include <memory>
#include <mutex>
#include <optional>

namespace nembra::core {

enum class HunkTransactionPhase : unsigned char { Open = 0, Cancelled = 1, MutationClaimed = 2, Finished = 3 };

struct HunkTransactionState {
    std::mutex mutex;
    HunkTransactionPhase phase = HunkTransactionPhase::Open;
};
using SharedHunkTransaction = std::shared_ptr<HunkTransactionState>;

SharedHunkTransaction make_hunk_transaction();

// The token of a successful claim. Finishing is also done by its destructor, so every way out
// of the worker after the claim (unwinding included) leaves the state Finished.
class HunkMutationClaim {
public:
    explicit HunkMutationClaim(SharedHunkTransaction state) : state_(std::move(state)) {}
    HunkMutationClaim(HunkMutationClaim&&) noexcept = default;
    HunkMutationClaim& operator=(HunkMutationClaim&&) = delete;
    ~HunkMutationClaim();
    void finish();

private:
    SharedHunkTransaction state_;
};

// True when cancelled, false when still open; aborts after a claim.
bool hunk_transaction_checkpoint(HunkTransactionState& state);
std::optional<HunkMutationClaim> claim_hunk_mutation(const SharedHunkTransaction& state);
void finish_hunk_transaction(HunkMutationClaim& claim);
void cancel_hunk_transaction(HunkTransactionState& state);
HunkTransactionPhase hunk_transaction_phase(HunkTransactionState& state);

}  // namespace nembra::core
