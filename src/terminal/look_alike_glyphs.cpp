#include "terminal/look_alike_glyphs.h"

#include <array>

namespace selfdoc {
namespace {

// Sixteen bytes a row: the look-alike of each, and 'd' where it comes from the DEC set.
// The DEC glyphs used: ` diamond, a checkerboard, f degree, g plus-minus, j k l m corners,
// n cross, q horizontal, t u v w tees, x vertical, y z less/greater-or-equal, { pi, } pound,
// ~ centred dot.
// The rows hold their characters, not views of them: the rows are in every packed program.
struct LookAlikeRow {
    char characters[17];
    char fromDec[17];
};

// clang-format off
constexpr std::array<LookAlikeRow, 2> kControlRows = {{
    // 00-0F   ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    {" oov`**~#o#oodd*", "....d..d........"},
    // 10-1F ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    {"><|!PS-|^v><m-^v", "............d..."},
}};

constexpr std::array<LookAlikeRow, 8> kHighRows = {{
    // 80-8F ÇüéâäàåçêëèïîìÄÅ
    {"CueaaaaceeeiiiAA", "................"},
    // 90-9F ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    {"EaAooouuyOUc}YPf", "............d..."},
    // A0-AF áíóúñÑªº¿⌐¬½¼¡«»
    {"aiounNao?--%%!<>", "................"},
    // B0-BF ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    {"aaaxuuukkuxkjjjk", "dddddddddddddddd"},
    // C0-CF └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    {"mvwtqnttmlvwtqnv", "dddddddddddddddd"},
    // D0-DF ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    {"vwwmmllnnjlaaaaa", "dddddddddddddddd"},
    // E0-EF αßΓπΣσµτΦΘΩδ∞φε∩
    {"aBG{SsutOOOd8oen", "...d............"},
    // F0-FF ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ and the blank 0xFF
    {"=gzy||/~f~~vn2# ", ".ddd....ddd....."},
}};
// clang-format on

LookAlike fromRow(const LookAlikeRow& row, int at) {
    return {row.characters[at], row.fromDec[at] == 'd'};
}

}  // namespace

LookAlike lookAlike(std::uint8_t b) {
    if (b < 0x20) {
        return fromRow(kControlRows[b >> 4], b & 0x0F);
    }
    if (b == 0x7F) {
        return {'^', false};  // ⌂
    }
    if (b >= 0x80) {
        return fromRow(kHighRows[(b - 0x80) >> 4], b & 0x0F);
    }
    return {static_cast<char>(b), false};
}

}  // namespace selfdoc
