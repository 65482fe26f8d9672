// The random source that draws a game window's words.

#pragma once

#include <functional>
#include <random>

/// The random source of a game window: numbers r with 0 <= r < 1.
/// The window seeds it from the clock when it loads; tests hand in their
/// own generator.
class RandomSource
{
public:
    RandomSource();
    explicit RandomSource(std::function<double()> generator);

    /// Reseeds the built-in generator from the clock (a no-op for an injected one).
    void seedFromClock();

    /// The next number r with 0 <= r < 1.
    double next();

private:
    std::mt19937_64 engine_;
    std::function<double()> generator_;
};
