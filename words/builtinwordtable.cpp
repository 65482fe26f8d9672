#include "builtinwords.h"

// Placeholder until the real table lands.
const std::array<std::string_view, BuiltinWords::kWordCount> BuiltinWords::table = [] {
    std::array<std::string_view, BuiltinWords::kWordCount> t{};
    t.fill("MOTORINO");
    t.back() = "PERCUSSORE";
    return t;
}();
