#pragma once
// 64-bit words read from and written to bytes in little-endian order, on any host.

#include <bit>
#include <cstdint>
#include <cstring>

namespace Unit_DESCrypt::Forms {

inline std::uint64_t LoadLittleEndian64(const std::uint8_t* bytes) {
    std::uint64_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, bytes, 8);
    } else {
        for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    }
    return value;
}

inline void StoreLittleEndian64(std::uint8_t* bytes, std::uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &value, 8);
    } else {
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace Unit_DESCrypt::Forms
