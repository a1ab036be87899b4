#pragma once
// 64-bit FNV-1a over bytes, taken a word at a time where it can: cheap enough to fingerprint
// megabytes at start-up, and stable from run to run (it names files kept on disk).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rg {

inline constexpr uint64_t kHashSeed = 0xcbf29ce484222325ull;

inline uint64_t HashBytes(const void* data, size_t size, uint64_t h = kHashSeed) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto mix = [&h](uint64_t word) { h = (h ^ word) * 0x100000001b3ull; };
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        mix(word);
    }
    for (; i < size; ++i) {
        mix(bytes[i]);
    }
    return h;
}

inline uint64_t HashText(std::string_view text, uint64_t h = kHashSeed) {
    return HashBytes(text.data(), text.size(), h);
}

}  // namespace rg
