// Inflates a zlib stream (a 2-byte header, DEFLATE blocks, the Adler-32 of the output), for
// programs without a C library: no allocation, no library call, nothing but the two buffers.
//
// The output may overlap the input when the input lies at the end of the buffer the output
// starts: every input byte is read before the output can reach it as long as, at each
// step, the bytes written do not pass the bytes read by more than the gap the caller left.
// A stream of stored blocks always keeps that; for any other stream the writer checks it
// by inflating in place once itself (region_image.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace selfdoc {

// What inflating gave: `ok` when the stream was whole, well formed, fitted `capacity` and
// its checksum matched; `size` is then the number of bytes written.
struct Inflated {
    bool ok;
    std::size_t size;
};

// Inflates the zlib stream at `in` (`inSize` bytes; what follows the stream is ignored)
// into `out`, which has room for `capacity` bytes. On failure `out` holds garbage.
Inflated inflateZlib(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                     std::size_t capacity);

// Inflates the zlib stream of `streamSize` bytes at the start of `buffer` (`size` bytes)
// into the buffer itself: the stream moves to the buffer's end, inflates to its start, and
// the bytes after the output where the stream was are zero again. A stream that overwrites
// its own unread bytes this way fails or gives other bytes; the outcome depends on the
// stream alone, so one trial run tells whether it inflates in place.
Inflated inflateInPlace(std::uint8_t* buffer, std::size_t size, std::size_t streamSize);

// The Adler-32 checksum of `size` bytes, as the zlib format ends with it.
std::uint32_t adler32(const std::uint8_t* bytes, std::size_t size);

}  // namespace selfdoc
