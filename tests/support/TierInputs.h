// Inputs for running each tier of a scanning loop against a plain reference: every length from 0
// to 70 units, which gives no vector, one and several with every possible rest after them. Each
// length comes as the background alone, then with each interesting unit at every position, alone
// and again with the same unit at a later position in reach of the same vector.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

template <class Unit, class Check>
bool ForEachTierInput(std::basic_string_view<Unit> background,
                      std::basic_string_view<Unit> interesting, Check&& check) {
    constexpr std::size_t kLongest = 70, kReach = 16;
    for (std::size_t n = 0; n <= kLongest; ++n) {
        std::basic_string<Unit> text(n, Unit{});
        for (std::size_t i = 0; i < n; ++i)
            text[i] = background[i % background.size()];
        if (!check(std::basic_string_view<Unit>(text))) return false;
        for (const Unit unit : interesting) {
            for (std::size_t k = 0; k < n; ++k) {
                std::basic_string<Unit> once = text;
                once[k] = unit;
                if (!check(std::basic_string_view<Unit>(once))) return false;
                for (std::size_t j = k + 1; j < n && j <= k + kReach; ++j) {
                    std::basic_string<Unit> twice = once;
                    twice[j] = unit;
                    if (!check(std::basic_string_view<Unit>(twice))) return false;
                }
            }
        }
    }
    return true;
}

// The units in hexadecimal, for a failure message.
template <class Unit>
std::string Hex(std::basic_string_view<Unit> units) {
    std::string out;
    for (const Unit u : units) {
        char hex[8];
        std::snprintf(hex, sizeof hex, sizeof(Unit) == 1 ? "%02X " : "%04X ",
                      static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(u)));
        out += hex;
    }
    return out;
}

// A copy of units in a block of exactly their size, so that the address sanitizer sees any read
// or write past them.
template <class Unit>
std::vector<Unit> Exact(std::basic_string_view<Unit> units) {
    return std::vector<Unit>(units.begin(), units.end());
}

// One tier of a loop: its name, for the failure message, and the function.
template <class Fn>
struct Tier {
    const char* name;
    Fn* run;
};

// Runs each tier of a scan that answers the first unit from p to end that stops it, or end, on
// every input, against the first unit that stops(unit) accepts.
template <class Unit, std::size_t N, class Stops>
void ExpectScanTiersMatch(const Tier<const Unit*(const Unit*, const Unit*)> (&tiers)[N],
                          std::basic_string_view<Unit> background,
                          std::basic_string_view<Unit> interesting, Stops stops) {
    for (const auto& tier : tiers) {
        SCOPED_TRACE(tier.name);
        ForEachTierInput(background, interesting, [&](std::basic_string_view<Unit> text) {
            const std::vector<Unit> units = Exact(text);
            const Unit* const end = units.data() + units.size();
            const Unit* const want = std::find_if(units.data(), end, stops);
            const Unit* const got = tier.run(units.data(), end);
            EXPECT_EQ(got - units.data(), want - units.data()) << Hex(text);
            return got == want;
        });
    }
}
