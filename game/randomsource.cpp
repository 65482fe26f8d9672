// The random source that draws a game window's words.
#include "randomsource.h"

#include <chrono>
#include <cmath>

RandomSource::RandomSource() = default;

RandomSource::RandomSource(std::function<double()> generator)
    : generator_(std::move(generator))
{
}

void RandomSource::seedFromClock()
{
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    engine_.seed(static_cast<std::mt19937_64::result_type>(ticks));
}

double RandomSource::next()
{
    if (generator_) {
        // An injected generator may hand back 1.0 or a negative number; keep the
        // promise 0 <= r < 1 so that a picked slot is always in range.
        const double r = generator_();
        if (!(r >= 0.0))
            return 0.0;
        return r < 1.0 ? r : std::nextafter(1.0, 0.0);
    }
    return std::generate_canonical<double, 53>(engine_);
}
