/*
 * Pins down the order a hunk transaction allows: checkpoints and cancellation come first, then a
 * single claim, whose end finishes it.
 */
#include "core/src/git/hunk_transaction.hpp"

#include <gtest/gtest.h>

namespace nembra::core {
namespace {

using P = HunkTransactionPhase;

TEST(HunkTransaction, CancellationWinsOnlyBeforeTheClaim) {
    auto open = make_hunk_transaction();
    EXPECT_FALSE(hunk_transaction_checkpoint(*open));
    cancel_hunk_transaction(*open);
    cancel_hunk_transaction(*open);
    EXPECT_TRUE(hunk_transaction_checkpoint(*open));
    EXPECT_FALSE(claim_hunk_mutation(open));
    EXPECT_EQ(hunk_transaction_phase(*open), P::Cancelled);

    auto claimed = make_hunk_transaction();
    {
        auto claim = claim_hunk_mutation(claimed);
        ASSERT_TRUE(claim);
        // A cancel that comes after the claim is ignored, as the mutation may already be under
        // way.
        cancel_hunk_transaction(*claimed);
        EXPECT_EQ(hunk_transaction_phase(*claimed), P::MutationClaimed);
    }  // a worker leaving after the claim, by any way, finishes the transaction
    EXPECT_EQ(hunk_transaction_phase(*claimed), P::Finished);
    cancel_hunk_transaction(*claimed);
    EXPECT_EQ(hunk_transaction_phase(*claimed), P::Finished);
}

TEST(HunkTransactionDeathTest, ASecondClaimOrACheckpointAfterTheClaimAborts) {
    auto state = make_hunk_transaction();
    auto claim = claim_hunk_mutation(state);
    // EXPECT_DEATH runs the call in a child process, so the state here stays claimed for the next
    // check. `claim` must stay alive, or the phase would already be Finished.
    EXPECT_DEATH(claim_hunk_mutation(state), "a transaction can claim mutation only once");
    EXPECT_DEATH(hunk_transaction_checkpoint(*state), "mutation claim is the transaction's final checkpoint");
}

}  // namespace
}  // namespace nembra::core
