// DEFLATE as RFC 1951 describes it, in the zlib wrapper of RFC 1950. Huffman codes are
// canonical: a code's length set decides its bits. A code is looked up in one step when it
// is at most kFastBits long, the usual case, else bit by bit from the count of codes of
// each length. What the stream may hold is checked as zlib checks it, so a stream zlib
// refuses is refused here too (the tests and the fuzz target compare the two).
#include "base/inflate.h"

namespace selfdoc {
namespace {

constexpr unsigned kMaxCodeBits = 15;
constexpr unsigned kFastBits = 9;
constexpr unsigned kLiteralLengthSymbols = 288;  // 286 and 287 never occur in a valid stream
constexpr unsigned kDistanceSymbols = 32;        // 30 and 31 likewise
constexpr unsigned kCodeLengthSymbols = 19;
constexpr unsigned kEndOfBlock = 256;

// Length codes 257 to 285 and distance codes 0 to 29: the smallest value and the extra bits.
constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the lengths of the code-length code.
constexpr std::uint8_t kCodeLengthOrder[kCodeLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

// One type for every code, the largest alphabet's size, so that one builder and one decoder
// serve them all.
struct HuffmanCode {
    // Indexed by the next kFastBits bits of the stream: (length << 9) | symbol, or 0 where
    // the code there is longer (or there is none).
    std::uint16_t fast[1u << kFastBits];
    std::uint16_t count[kMaxCodeBits + 1];        // codes of each length
    std::uint16_t symbol[kLiteralLengthSymbols];  // the symbols in the order of their codes
};

enum class Completeness { Required, SingleCodeMayStandAlone };

// Builds the code of `n` symbols with these lengths (0: the symbol has no code). False for
// an over-subscribed set, and for an incomplete one unless it is one code of one bit where
// that is allowed. No codes at all is a code that decodes nothing.
bool buildCode(HuffmanCode& code, const std::uint8_t* lengths, unsigned n,
               Completeness completeness) {
    for (auto& c : code.count) {
        c = 0;
    }
    for (unsigned s = 0; s < n; ++s) {
        ++code.count[lengths[s]];
    }
    code.count[0] = 0;
    int left = 1;
    unsigned longest = 0;
    for (unsigned length = 1; length <= kMaxCodeBits; ++length) {
        left = (left << 1) - code.count[length];
        if (left < 0) {
            return false;
        }
        if (code.count[length] != 0) {
            longest = length;
        }
    }
    if (longest == 0) {
        for (auto& f : code.fast) {
            f = 0;
        }
        return completeness != Completeness::Required;
    }
    if (left > 0 && (completeness == Completeness::Required || longest != 1)) {
        return false;
    }
    std::uint16_t next[kMaxCodeBits + 2];
    next[1] = 0;
    for (unsigned length = 1; length <= kMaxCodeBits; ++length) {
        next[length + 1] = static_cast<std::uint16_t>(next[length] + code.count[length]);
    }
    for (unsigned s = 0; s < n; ++s) {
        if (lengths[s] != 0) {
            code.symbol[next[lengths[s]]++] = static_cast<std::uint16_t>(s);
        }
    }
    for (auto& f : code.fast) {
        f = 0;
    }
    // Codes are sent from their first bit on, so the look-up index is the code reversed.
    unsigned first = 0, index = 0;
    for (unsigned length = 1; length <= kFastBits; ++length) {
        for (unsigned k = 0; k < code.count[length]; ++k) {
            unsigned bits = first + k, reversed = 0;
            for (unsigned b = 0; b < length; ++b, bits >>= 1) {
                reversed = (reversed << 1) | (bits & 1);
            }
            const auto entry = static_cast<std::uint16_t>(length << 9 | code.symbol[index + k]);
            for (unsigned at = reversed; at < (1u << kFastBits); at += 1u << length) {
                code.fast[at] = entry;
            }
        }
        first = (first + code.count[length]) << 1;
        index += code.count[length];
    }
    return true;
}

// The stream's bits, first bit lowest. Up to 32 are held; bits above `count` are zero.
struct BitReader {
    const std::uint8_t* in;
    const std::uint8_t* end;
    std::uint32_t buffer = 0;
    unsigned count = 0;

    // At least `n` (at most 25) bits held, or false at the end of the input.
    bool need(unsigned n) {
        while (count < n) {
            if (in == end) {
                return false;
            }
            buffer |= static_cast<std::uint32_t>(*in++) << count;
            count += 8;
        }
        return true;
    }
    void fill() {
        while (count <= 24 && in != end) {
            buffer |= static_cast<std::uint32_t>(*in++) << count;
            count += 8;
        }
    }
    std::uint32_t take(unsigned n) {
        const std::uint32_t value = buffer & ((std::uint32_t{1} << n) - 1);
        buffer >>= n;
        count -= n;
        return value;
    }

    // The next symbol of `code`, or -1 when the bits there are no code of it.
    int decode(const HuffmanCode& code) {
        fill();
        const std::uint16_t entry = code.fast[buffer & ((1u << kFastBits) - 1)];
        if (entry != 0) {
            const unsigned length = entry >> 9;
            if (length > count) {
                return -1;
            }
            take(length);
            return entry & 0x1FF;
        }
        int bits = 0, first = 0, index = 0;
        for (unsigned length = 1; length <= kMaxCodeBits && length <= count; ++length) {
            bits |= static_cast<int>((buffer >> (length - 1)) & 1);
            const int n = code.count[length];
            if (bits - first < n) {
                take(length);
                return code.symbol[index + bits - first];
            }
            index += n;
            first = (first + n) << 1;
            bits <<= 1;
        }
        return -1;
    }
};

struct Output {
    std::uint8_t* bytes;
    std::size_t capacity;
    std::size_t size = 0;
};

bool storedBlock(BitReader& bits, Output& out) {
    bits.take(bits.count & 7);
    if (!bits.need(16)) {
        return false;
    }
    std::size_t length = bits.take(16);
    if (!bits.need(16) || bits.take(16) != (~length & 0xFFFF) || length > out.capacity - out.size) {
        return false;
    }
    for (; length > 0 && bits.count >= 8; --length) {
        out.bytes[out.size++] = static_cast<std::uint8_t>(bits.take(8));
    }
    if (static_cast<std::size_t>(bits.end - bits.in) < length) {
        return false;
    }
    for (; length > 0; --length) {
        out.bytes[out.size++] = *bits.in++;
    }
    return true;
}

bool codedBlock(BitReader& bits, Output& out, const HuffmanCode& literals,
                const HuffmanCode& distances) {
    for (;;) {
        int symbol = bits.decode(literals);
        if (symbol < 0) {
            return false;
        }
        if (symbol < static_cast<int>(kEndOfBlock)) {
            if (out.size == out.capacity) {
                return false;
            }
            out.bytes[out.size++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        if (symbol == static_cast<int>(kEndOfBlock)) {
            return true;
        }
        symbol -= kEndOfBlock + 1;
        if (symbol >= 29 || !bits.need(kLengthExtra[symbol])) {
            return false;
        }
        const std::size_t length = kLengthBase[symbol] + bits.take(kLengthExtra[symbol]);
        symbol = bits.decode(distances);
        if (symbol < 0 || symbol >= 30 || !bits.need(kDistanceExtra[symbol])) {
            return false;
        }
        const std::size_t distance = kDistanceBase[symbol] + bits.take(kDistanceExtra[symbol]);
        if (distance > out.size || length > out.capacity - out.size) {
            return false;
        }
        // Byte by byte: a copy may overlap what it writes (a run repeats its start).
        std::uint8_t* to = out.bytes + out.size;
        const std::uint8_t* from = to - distance;
        for (std::size_t k = 0; k < length; ++k) {
            to[k] = from[k];
        }
        out.size += length;
    }
}

bool fixedBlock(BitReader& bits, Output& out) {
    std::uint8_t lengths[kLiteralLengthSymbols];
    for (unsigned s = 0; s < kLiteralLengthSymbols; ++s) {
        lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    }
    HuffmanCode literals;
    HuffmanCode distances;
    buildCode(literals, lengths, kLiteralLengthSymbols, Completeness::Required);
    for (unsigned s = 0; s < kDistanceSymbols; ++s) {
        lengths[s] = 5;
    }
    buildCode(distances, lengths, kDistanceSymbols, Completeness::Required);
    return codedBlock(bits, out, literals, distances);
}

bool dynamicBlock(BitReader& bits, Output& out) {
    if (!bits.need(14)) {
        return false;
    }
    const unsigned literalCount = bits.take(5) + 257;
    const unsigned distanceCount = bits.take(5) + 1;
    const unsigned codeLengthCount = bits.take(4) + 4;
    if (literalCount > 286 || distanceCount > 30) {
        return false;
    }
    std::uint8_t lengths[286 + 30];
    for (unsigned k = 0; k < kCodeLengthSymbols; ++k) {
        lengths[kCodeLengthOrder[k]] = 0;
        if (k < codeLengthCount) {
            if (!bits.need(3)) {
                return false;
            }
            lengths[kCodeLengthOrder[k]] = static_cast<std::uint8_t>(bits.take(3));
        }
    }
    HuffmanCode distances;  // first the code-length code, then distances
    if (!buildCode(distances, lengths, kCodeLengthSymbols, Completeness::Required)) {
        return false;
    }
    const unsigned total = literalCount + distanceCount;
    for (unsigned at = 0; at < total;) {
        const int symbol = bits.decode(distances);
        if (symbol < 0) {
            return false;
        }
        if (symbol < 16) {
            lengths[at++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t repeated = 0;
        unsigned times = 0;
        if (symbol == 16) {
            if (at == 0 || !bits.need(2)) {
                return false;
            }
            repeated = lengths[at - 1];
            times = 3 + bits.take(2);
        } else if (symbol == 17) {
            if (!bits.need(3)) {
                return false;
            }
            times = 3 + bits.take(3);
        } else {
            if (!bits.need(7)) {
                return false;
            }
            times = 11 + bits.take(7);
        }
        if (times > total - at) {
            return false;
        }
        for (; times > 0; --times) {
            lengths[at++] = repeated;
        }
    }
    if (lengths[kEndOfBlock] == 0) {
        return false;
    }
    HuffmanCode literals;
    if (!buildCode(literals, lengths, literalCount, Completeness::SingleCodeMayStandAlone) ||
        !buildCode(distances, lengths + literalCount, distanceCount,
                   Completeness::SingleCodeMayStandAlone)) {
        return false;
    }
    return codedBlock(bits, out, literals, distances);
}

}  // namespace

std::uint32_t adler32(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::uint32_t kModulus = 65521;
    // 5552 bytes is the most the sums take before they could overflow 32 bits.
    constexpr std::size_t kRun = 5552;
    std::uint32_t a = 1, b = 0;
    while (size > 0) {
        std::size_t n = size < kRun ? size : kRun;
        size -= n;
        for (; n > 0; --n) {
            a += *bytes++;
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
    }
    return b << 16 | a;
}

Inflated inflateZlib(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out,
                     std::size_t capacity) {
    constexpr Inflated kFailed{false, 0};
    BitReader bits{in, in + inSize};
    if (!bits.need(16)) {
        return kFailed;
    }
    const std::uint32_t method = bits.take(8), flags = bits.take(8);
    // Deflate with a window of at most 32 KiB, a header that checks, no preset dictionary.
    if ((method & 0x0F) != 8 || (method >> 4) > 7 || (method << 8 | flags) % 31 != 0 ||
        (flags & 0x20) != 0) {
        return kFailed;
    }
    Output output{out, capacity};
    for (bool last = false; !last;) {
        if (!bits.need(3)) {
            return kFailed;
        }
        last = bits.take(1) != 0;
        const std::uint32_t type = bits.take(2);
        const bool ok = type == 0   ? storedBlock(bits, output)
                        : type == 1 ? fixedBlock(bits, output)
                        : type == 2 ? dynamicBlock(bits, output)
                                    : false;
        if (!ok) {
            return kFailed;
        }
    }
    bits.take(bits.count & 7);
    std::uint32_t sum = 0;
    for (int k = 0; k < 4; ++k) {
        if (!bits.need(8)) {
            return kFailed;
        }
        sum = sum << 8 | bits.take(8);
    }
    if (sum != adler32(out, output.size)) {
        return kFailed;
    }
    return {true, output.size};
}

Inflated inflateInPlace(std::uint8_t* buffer, std::size_t size, std::size_t streamSize) {
    if (streamSize > size) {
        return {false, 0};
    }
    std::uint8_t* stream = buffer + (size - streamSize);
    for (std::size_t k = streamSize; k-- > 0;) {
        stream[k] = buffer[k];
    }
    const Inflated inflated = inflateZlib(stream, streamSize, buffer, size);
    const std::size_t end = inflated.ok ? inflated.size : 0;
    for (std::size_t k = end; k < streamSize; ++k) {
        buffer[k] = 0;
    }
    for (std::size_t k = end > size - streamSize ? end : size - streamSize; k < size; ++k) {
        buffer[k] = 0;
    }
    return inflated;
}

}  // namespace selfdoc
