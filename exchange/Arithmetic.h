// Integer arithmetic that the data model and the reader share.
#pragma once

namespace lumo::detail {

// Adds in 32 bits and wraps around as two's-complement arithmetic does, without overflow: counts
// and numbers a caller or a file can drive to the end of int's range go on from its other end.
constexpr int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

}  // namespace lumo::detail
