#include <benchmark/benchmark.h>

#include <thread>

#include "platform/src/channel.hpp"

namespace {

using nembra::platform::make_channel;

// A worker reporting to the run loop: one producer, one consumer draining.
void BM_ChannelHandOff(benchmark::State& state) {
    for (auto _ : state) {
        auto [tx, rx] = make_channel<int>();
        std::thread producer([tx = std::move(tx)]() mutable {
            for (int i = 0; i < 10000; ++i) (void)tx.send(i);
        });
        long sum = 0;
        while (auto v = rx.recv()) sum += *v;
        producer.join();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ChannelHandOff);

}  // namespace
