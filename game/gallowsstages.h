#pragma once

/// The gallows drawing has seven stages, one picture each: stage 1 is the
/// empty gallows, stage 7 the whole figure. Each miss moves it one stage on.
namespace GallowsStages {

inline constexpr int kStageCount = 7;
inline constexpr int kMissesToLose = 6;

/// The stage (1 to kStageCount) whose picture shows after \a misses misses.
constexpr int stageForMisses(int misses)
{
    if (misses <= 0)
        return 1;
    return misses >= kMissesToLose ? kStageCount : misses + 1;
}

} // namespace GallowsStages
