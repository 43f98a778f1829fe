/*
 * Steps one shared phase from Open to Cancelled or MutationClaimed, and from a claim to Finished,
 * touching it under the state's mutex. Cancel and claim compete for that lock: the first to get it
 * decides, and the other finds the phase already moved. Checkpoints must come before the claim,
 * because they abort on the later phases.
 */
#include "core/src/git/hunk_transaction.hpp"

#include "platform/src/invariant.hpp"

namespace nembra::core {

using P = HunkTransactionPhase;

SharedHunkTransaction make_hunk_transaction() { return std::make_shared<HunkTransactionState>(); }

bool hunk_transaction_checkpoint(HunkTransactionState& state) {
    std::lock_guard lock(state.mutex);
    platform::invariant(state.phase == P::Open || state.phase == P::Cancelled,
                        "internal error: entered unreachable code: mutation claim is the transaction's final checkpoint");
    return state.phase == P::Cancelled;
}

std::optional<HunkMutationClaim> claim_hunk_mutation(const SharedHunkTransaction& state) {
    std::lock_guard lock(state->mutex);
    platform::invariant(state->phase == P::Open || state->phase == P::Cancelled,
                        "internal error: entered unreachable code: a transaction can claim mutation only once");
    if (state->phase == P::Cancelled) return std::nullopt;
    state->phase = P::MutationClaimed;
    return HunkMutationClaim(state);
}

void HunkMutationClaim::finish() {
    // A moved-from claim holds no state, so the claim that took it over does the finishing.
    if (!state_) return;
    std::lock_guard lock(state_->mutex);
    state_->phase = P::Finished;
}

HunkMutationClaim::~HunkMutationClaim() {
    if (state_) finish();
}

void finish_hunk_transaction(HunkMutationClaim& claim) { claim.finish(); }

void cancel_hunk_transaction(HunkTransactionState& state) {
    std::lock_guard lock(state.mutex);
    // After a claim this changes nothing, and the caller is not told.
    if (state.phase == P::Open) state.phase = P::Cancelled;
}

HunkTransactionPhase hunk_transaction_phase(HunkTransactionState& state) {
    std::lock_guard lock(state.mutex);
    return state.phase;
}

}  // namespace nembra::core
