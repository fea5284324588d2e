#pragma once
// EncryptStream for Text (HexStreams.h states the contract).

#include "ExchangeFormat.h"

#include <cstddef>

namespace Cli {

void EncryptTextStream(int input, int output, const ExchangeFormat::DesKey& key,
                       std::size_t chunkSize, std::size_t workerCount);

}  // namespace Cli
