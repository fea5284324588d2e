// The password folded into the DES key, by the byte-wise sum the partners' copies use.

#include "Unit_DESCrypt.h"

namespace Unit_DESCrypt {

DesKey FoldPassword(std::string_view Password) {
    DesKey key{};
    for (std::size_t k = 1; k <= Password.size(); ++k) {
        key[k % 8] =
            static_cast<std::uint8_t>(key[k % 8] + static_cast<std::uint8_t>(Password[k - 1]));
    }
    return key;
}

}  // namespace Unit_DESCrypt
