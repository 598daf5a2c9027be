#pragma once
// Plays one piece of work per seed over a run of seeds on several threads,
// for the automatic player's campaigns, the journal's round trips and its
// figures; and reads the whole-number settings such runs take from the
// environment, refusing any that is not one.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace dravenix::autoplay {

// The processors this process may run on (taskset narrows them), from 1 to `most`.
long usableProcessors(long most);

// `text` (null when the setting is not given) read as a whole number from lo
// to hi: plain decimal digits, nothing else. Not given: `fallback`. Anything
// else: nullopt, and `problem` gets one line naming `name` and its value.
std::optional<long long> wholeSetting(const char* name, const char* text, long long fallback, long long lo,
                                      long long hi, std::string& problem);

// Runs play(seed) for the seeds first, first + 1, ... (at most `count` of
// them) on `threads` threads, each seed once and handed out in order.
// take(seed, result) runs for one result at a time, in the order they finish;
// once it returns false no further seed is started (those already started
// are finished and taken), so the seeds played are always first to some
// first + n - 1.
template <class Result>
void sweepSeeds(std::uint32_t first, long long count, long threads, const std::function<Result(std::uint32_t)>& play,
                const std::function<bool(std::uint32_t, Result&&)>& take) {
    std::atomic<long long> next{0};
    std::atomic<bool> enough{false};
    std::mutex taking;
    const auto work = [&] {
        while (!enough) {
            const long long n = next++;
            if (n >= count) return;
            const auto seed = static_cast<std::uint32_t>(first + static_cast<std::uint64_t>(n));
            Result result = play(seed);
            const std::lock_guard<std::mutex> lock(taking);
            if (!take(seed, std::move(result))) enough = true;
        }
    };
    std::vector<std::thread> workers;
    const long long helpers = std::min<long long>(threads, count) - 1;
    for (long long t = 0; t < helpers; ++t) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
}

}  // namespace dravenix::autoplay
