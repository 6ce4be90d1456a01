// Small WebAssembly modules for the packer's tests, and the memory a module starts with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace selfdoc::test {

using Bytes = std::vector<std::uint8_t>;

struct DataSegment {
    std::uint32_t flags = 0;  // 0: active in memory 0 at `offset`; 1: passive
    std::uint32_t offset = 0;
    Bytes bytes;
};

// A module of version 1: a type section, a data count section, the data section holding
// `segments`, and a custom section after it.
Bytes wasmModule(const std::vector<DataSegment>& segments);

// An empty reserved region of the viewer stub (header, then 0xA5 filling), as bytes.
Bytes emptyRegion();

// The module's memory after start-up up to its last byte that is not zero: zero, with each
// active segment of memory 0 copied in. Throws on anything else.
Bytes startingMemory(const Bytes& module);

}  // namespace selfdoc::test
