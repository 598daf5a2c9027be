#pragma once
// A fixed array indexed from 1, the way the game numbers cars, gangs, tracks,
// symbol kinds and enemies.

#include <array>
#include <cassert>
#include <cstddef>

namespace dravenix {

template <typename T, std::size_t N>
struct OneBased {
    std::array<T, N> items{};

    constexpr T& operator[](int index) {
        assert(index >= 1 && index <= static_cast<int>(N));
        return items[static_cast<std::size_t>(index - 1)];
    }
    constexpr const T& operator[](int index) const {
        assert(index >= 1 && index <= static_cast<int>(N));
        return items[static_cast<std::size_t>(index - 1)];
    }
    static constexpr int size() { return static_cast<int>(N); }
    constexpr auto begin() { return items.begin(); }
    constexpr auto end() { return items.end(); }
    constexpr auto begin() const { return items.begin(); }
    constexpr auto end() const { return items.end(); }
    friend constexpr bool operator==(const OneBased&, const OneBased&) = default;
};

}  // namespace dravenix
