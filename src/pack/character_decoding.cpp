/*
 * Turns raw bytes into DecodedCharacter entries and guesses a character set for bytes whose
 * encoding is not known. encodingNamed maps a name to an Encoding, by which decodeCharacters
 * chooses between copying bytes, strict UTF-8 and iconv. The UTF-8 and iconv loops append to the
 * caller's vector and record a bad sequence as an entry with a fault instead of stopping, so
 * errors stand in text order among the good characters. unicodeByteOrderMark and likelyEncoding
 * look at the bytes alone and share no state with the decoding.
 */
#include "pack/character_decoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <initializer_list>

#include "base/utf8_decoder.h"
#include "pack/character_names.h"

namespace selfdoc {
namespace {

constexpr char32_t kByteOrderMark = 0xFEFF;
// Naming the byte order keeps iconv from putting a mark of its own before the output, and fixes
// the order in which decodeWithIconv joins the four bytes.
constexpr const char* kCodePoints = "UTF-32LE";  // what iconv is asked to give

std::string lowerCase(std::string_view name) {
    std::string lower(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7F may be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string utf8FaultReason(const Utf8Character& character, std::uint8_t lead) {
    switch (character.fault) {
        case Utf8Fault::BadLead:
            return "byte " + hexByte(lead) + " cannot begin a character";
        case Utf8Fault::CutShort:
        case Utf8Fault::Incomplete:
            return "the character begun by byte " + hexByte(lead) + " is cut short";
        case Utf8Fault::Overlong:
            return "overlong encoding of " + codePointName(character.codePoint);
        case Utf8Fault::Surrogate:
            return codePointName(character.codePoint) + " is a surrogate";
        case Utf8Fault::BeyondUnicode:
        case Utf8Fault::None:
            break;
    }
    // Only BeyondUnicode gets here in practice: decodeUtf8Text asks for a reason only when there
    // is a fault, and None is listed so that the switch names it.
    return "a code beyond U+10FFFF";
}

void decodeUtf8Text(std::span<const std::uint8_t> raw, std::vector<DecodedCharacter>& out) {
    for (std::size_t at = 0; at < raw.size();) {
        const Utf8Character character = decodeUtf8(raw.subspan(at));
        if (character.fault == Utf8Fault::None) {
            out.push_back({character.codePoint, {}});
        } else {
            out.push_back({0, utf8FaultReason(character, raw[at])});
        }
        // A length of 0 would leave `at` in place and loop forever, so at least one byte is
        // passed.
        at += std::max<std::size_t>(character.length, 1);
    }
}

// Owns one iconv descriptor for a scope. iconv_open reports failure as (iconv_t)-1 and not as
// null, so ok() compares with that and the destructor closes only a descriptor that was opened.
// Copying is deleted because two owners would close the same descriptor twice.
class IconvHandle {
  public:
    explicit IconvHandle(const std::string& from) : cd_(::iconv_open(kCodePoints, from.c_str())) {}
    ~IconvHandle() {
        if (ok()) {
            ::iconv_close(cd_);
        }
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// A code unit of a character set whose faults are whole units (UTF-16 and UCS-2, UTF-32 and
// UCS-4): its bytes and why one that fails is no character. Any other set's fault is passed
// over a byte at a time until the text reads again.
struct CodeUnit {
    std::size_t bytes = 1;
    const char* fault = " is not a character";
};

CodeUnit codeUnitOf(const std::string& charset) {
    // Without dashes and underscores and in capitals, "utf-16le", "UTF_16LE" and "utf16le" all
    // become "UTF16LE", so one prefix test covers the spellings.
    std::string plain;
    for (const char c : charset) {
        if (c != '-' && c != '_') {
            plain += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    const auto begins = [&](std::string_view prefix) { return plain.starts_with(prefix); };
    if (begins("UTF16")) {
        return {2, " are a surrogate without its pair"};  // the one unit UTF-16 cannot read
    }
    if (begins("UCS2")) {
        return {2, " are not a character"};
    }
    if (begins("UTF32") || begins("UCS4")) {
        return {4, " are not a character"};
    }
    return {};
}

// Why the unit at `at` (`length` bytes of it, fewer where the text ends) is no character.
std::string iconvFault(const std::uint8_t* at, std::size_t length, const CodeUnit& unit) {
    // A single byte gets its own wording because the faults codeUnitOf sets for wider units are in
    // the plural. The UTF-16BE unit D8 00 gives "bytes 0xD8 0x00 are a surrogate without its
    // pair".
    if (length == 1) {
        return "byte " + hexByte(*at) + " is not a character";
    }
    std::string bytes = "bytes";
    for (std::size_t i = 0; i < length; ++i) {
        bytes += " " + hexByte(at[i]);
    }
    return bytes + unit.fault;
}

void decodeWithIconv(std::span<const std::uint8_t> raw, const std::string& charset,
                     std::vector<DecodedCharacter>& out) {
    const IconvHandle cd(charset);
    if (!cd.ok()) {
        out.push_back({0, "iconv cannot read " + charset});
        return;
    }
    char* in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(raw.data()));
    std::size_t inLeft = raw.size();
    const CodeUnit unit = codeUnitOf(charset);
    // Room for 4096 code points of 4 bytes. A longer text fills it, iconv answers E2BIG, and the
    // loop goes round again with an empty chunk and `in` where iconv stopped.
    std::vector<char> chunk(4096 * 4);
    while (true) {
        char* to = chunk.data();
        std::size_t toLeft = chunk.size();
        const std::size_t done = ::iconv(cd.get(), inLeft ? &in : nullptr, &inLeft, &to, &toLeft);
        // errno means something only when iconv returned -1, and is saved at once because the
        // push_back calls below may change it.
        const int error = done == static_cast<std::size_t>(-1) ? errno : 0;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(chunk.data());
        // Output is collected before the error is looked at, since iconv may have converted much
        // before it stopped; the fault's entry thus follows the characters that precede it. The
        // low byte comes first: 90 21 00 00 is U+2190.
        for (std::size_t i = 0; i + 4 <= chunk.size() - toLeft; i += 4) {
            out.push_back({static_cast<char32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                                 bytes[i + 3] << 24),
                           {}});
        }
        if (error == E2BIG) {
            continue;
        }
        if (error == EILSEQ) {
            // iconv leaves `in` at the start of the sequence it rejected, so that is where the
            // fault's bytes are read. The minimum keeps the step inside the input when less than a
            // whole unit is left. The iconv call with null arguments then returns the descriptor
            // to its initial state before reading goes on.
            const std::size_t skipped = std::min(unit.bytes, inLeft);
            out.push_back(
                {0, iconvFault(reinterpret_cast<const std::uint8_t*>(in), skipped, unit)});
            in += skipped, inLeft -= skipped;
            ::iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        // EINVAL is an incomplete sequence at the end of the input. All the input was offered at
        // once, so no more bytes can complete it, and the loop ends below.
        if (error == EINVAL) {
            out.push_back({0, "the last character is cut short"});
        }
        if (error != 0 || inLeft == 0) {
            break;
        }
    }
}

}  // namespace

std::optional<Encoding> encodingNamed(std::string_view name) {
    const std::string lower = lowerCase(name);
    if (lower == "utf-8" || lower == "utf8") {
        return Encoding::Utf8;
    }
    if (lower == "cp437" || lower == "ibm437") {
        return Encoding::Cp437;
    }
    // iconv takes an empty name for the locale's character set, which is no name.
    if (!name.empty() && IconvHandle(std::string(name)).ok()) {
        return Encoding::Iconv;
    }
    return std::nullopt;
}

std::vector<DecodedCharacter> decodeCharacters(std::span<const std::uint8_t> raw, Encoding encoding,
                                               const std::string& charset) {
    std::vector<DecodedCharacter> characters;
    characters.reserve(raw.size());
    switch (encoding) {
        case Encoding::Cp437:
            for (const std::uint8_t byte : raw) {
                characters.push_back({byte, {}});
            }
            // No byte can equal U+FEFF, so the mark check after the switch has nothing to do here.
            return characters;
        case Encoding::Utf8:
            decodeUtf8Text(raw, characters);
            break;
        case Encoding::Iconv:
            decodeWithIconv(raw, charset, characters);
            break;
    }
    // Only the first character is looked at; a U+FEFF further on stays in the text.
    if (!characters.empty() && characters.front().fault.empty() &&
        characters.front().value == kByteOrderMark) {
        characters.erase(characters.begin());
    }
    return characters;
}

std::optional<ByteOrderMark> unicodeByteOrderMark(std::span<const std::uint8_t> raw) {
    auto starts = [&](std::initializer_list<std::uint8_t> mark) {
        // The size is compared first so that std::equal does not read past the end of a short
        // file.
        return raw.size() >= mark.size() && std::equal(mark.begin(), mark.end(), raw.begin());
    };
    // UTF-32LE's mark begins with UTF-16LE's, so it is looked for first.
    if (starts({0xFF, 0xFE, 0x00, 0x00})) {
        return ByteOrderMark{"UTF-32LE", 4};
    }
    if (starts({0x00, 0x00, 0xFE, 0xFF})) {
        return ByteOrderMark{"UTF-32BE", 4};
    }
    if (starts({0xFF, 0xFE})) {
        return ByteOrderMark{"UTF-16LE", 2};
    }
    if (starts({0xFE, 0xFF})) {
        return ByteOrderMark{"UTF-16BE", 2};
    }
    return std::nullopt;
}

std::string likelyEncoding(std::span<const std::uint8_t> raw) {
    if (const auto mark = unicodeByteOrderMark(raw)) {
        // The answer leaves out the byte order, which the mark in the file itself tells.
        return mark->charset.starts_with("UTF-32") ? "utf-32" : "utf-16";
    }
    std::size_t zeros = 0;
    std::array<std::size_t, 4> zerosAt{};  // by position modulo 4
    std::size_t boxes = 0;                 // code page 437's lines, blocks and shades
    std::size_t westerns = 0;              // windows-1252's accented small letters and typography
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::uint8_t byte = raw[i];
        zeros += byte == 0x00;
        zerosAt[i % 4] += byte == 0x00;
        boxes += byte >= 0xB0 && byte <= 0xDF;
        westerns += byte >= 0xE0 || byte == 0x80 || byte == 0x85 || (byte >= 0x91 && byte <= 0x97);
    }
    // Latin text in UTF-16 has its zeros in every other byte, in UTF-32 in three of four;
    // a binary file has them anywhere.
    const auto mostlyAt = [&](std::size_t inPlaces) { return inPlaces * 10 >= zeros * 9; };
    // At least a quarter of the bytes must be zero, nearly all at even or nearly all at odd
    // offsets. "AB" as 41 00 42 00 has 2 zeros, both at odd offsets, and passes.
    if (raw.size() >= 4 && zeros * 4 >= raw.size() &&
        (mostlyAt(zerosAt[0] + zerosAt[2]) || mostlyAt(zerosAt[1] + zerosAt[3]))) {
        return "utf-16";
    }
    // The letter is in byte 0 of four for little-endian and in byte 3 for big-endian, so hardly a
    // zero may be there. "AB" in UTF-32LE has 6 zeros in 8 bytes, 4 at odd and 2 at even offsets:
    // too spread for the test above, but none in byte 0, so it passes here.
    if (raw.size() >= 4 && zeros * 10 >= raw.size() * 6 &&
        (mostlyAt(zeros - zerosAt[0]) || mostlyAt(zeros - zerosAt[3]))) {
        return "utf-32";
    }
    if (zeros > 0) {
        return "binary";
    }
    // A tie, including a text with none of the counted bytes, goes to windows-1252.
    return boxes > westerns ? "cp437" : "windows-1252";
}

}  // namespace selfdoc
