// The inflater that start-up uses, on arbitrary streams, against zlib.
//
// Input: byte 0 chooses the form of the rest: bit 0 clear, the rest is a deflate body that
// gets a valid zlib header in front (so that the fuzzer spends its time in the blocks, not
// in the header), set, the rest as it is; bits 1-7 give the room for the output past the
// stream's own length, in units of 64 bytes.
//
// Properties:
//   - the inflater reads only the stream and writes only the output's room: both are heap
//     blocks of exactly their size, so ASan reports a step outside them;
//   - it accepts exactly the streams zlib accepts (with the same room for the output) and
//     then gives the same bytes;
//   - in place, in a buffer with at least the output's size free before the stream, it gives
//     the same answer again, and the rest of the buffer is zero.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/inflate.h"
#include "fuzz_check.h"
#include "support/zlib_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    std::vector<std::uint8_t> stream;
    if ((data[0] & 1) == 0) {
        stream = {0x78, 0x9C};
    }
    stream.insert(stream.end(), data + 1, data + size);
    const std::size_t capacity = stream.size() + std::size_t{64} * (data[0] >> 1);

    const auto in = std::make_unique<std::uint8_t[]>(stream.size());
    std::copy(stream.begin(), stream.end(), in.get());
    const auto out = std::make_unique<std::uint8_t[]>(capacity);
    const selfdoc::Inflated inflated =
        selfdoc::inflateZlib(in.get(), stream.size(), out.get(), capacity);
    const auto expected = selfdoc::testing::zlibInflate(stream, capacity);
    FUZZ_CHECK(inflated.ok == expected.has_value());
    if (!inflated.ok) {
        return 0;
    }
    FUZZ_CHECK(inflated.size == expected->size());
    FUZZ_CHECK(std::equal(expected->begin(), expected->end(), out.get()));

    const std::size_t room = inflated.size + stream.size();
    const auto buffer = std::make_unique<std::uint8_t[]>(room);
    std::fill(buffer.get(), buffer.get() + room, 0);
    std::copy(stream.begin(), stream.end(), buffer.get());
    const selfdoc::Inflated inPlace = selfdoc::inflateInPlace(buffer.get(), room, stream.size());
    FUZZ_CHECK(inPlace.ok && inPlace.size == inflated.size);
    FUZZ_CHECK(std::equal(expected->begin(), expected->end(), buffer.get()));
    FUZZ_CHECK(std::all_of(buffer.get() + inflated.size, buffer.get() + room,
                           [](std::uint8_t b) { return b == 0; }));
    return 0;
}
