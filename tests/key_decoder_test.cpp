/*
 * Checks how bytes read from a terminal become key events, each a character and a scan code.
 * PendingKeys collects the reads and hands out keys, and its flag tells whether the input has
 * paused, which settles an escape that could still grow into a sequence. Most tests drive it
 * through keysFrom with tables of keys, dropped input, pastes and pauses. Others call decodeKey
 * directly to see the match and the length used, or walk the keySequences table.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/case_name.h"
#include "terminal/key_sequences.h"
#include "terminal/pending_keys.h"

namespace selfdoc {
namespace {

// A view and not a copy, so the text behind it must outlive the span; the tests pass literals or
// rows of the table.
std::span<const std::uint8_t> bytesOf(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Feeds `chunks` as successive reads (a chunk larger than the room in as many reads as it
// takes) and collects the keys, with one idle pause at the end; an empty chunk is a pause.
std::vector<KeyEvent> keysFrom(const std::vector<std::string>& chunks) {
    PendingKeys pending;
    std::vector<KeyEvent> keys;
    for (const std::string& chunk : chunks) {
        // A pause makes the decoder settle whatever it still holds. The read loop below does not
        // run for an empty chunk, so nothing is committed here.
        if (chunk.empty()) {
            while (const auto key = pending.next(true)) {
                keys.push_back(*key);
            }
        }
        std::size_t at = 0;
        // Each turn writes into the free room and then takes out the keys that are complete.
        // Taking them is what frees room again: if the buffer stayed full, n would be 0 and the
        // loop would not end.
        while (at < chunk.size()) {
            const auto room = pending.space();
            const std::size_t n = std::min(room.size(), chunk.size() - at);
            std::copy_n(chunk.begin() + static_cast<std::ptrdiff_t>(at), n, room.begin());
            pending.commit(n);
            at += n;
            while (const auto key = pending.next(false)) {
                keys.push_back(*key);
            }
        }
    }
    // Without this last pause an Esc at the end of the input would stay pending and be missing
    // from the result.
    while (const auto key = pending.next(true)) {
        keys.push_back(*key);
    }
    return keys;
}

using testing::caseName;

// The key is written as character, then scan code. Keys without a character, such as the arrows,
// and keys typed with Alt have character 0 and are told apart by the scan code alone.
struct KeyCase {
    const char* name;
    std::string bytes;
    KeyEvent key;
};

// One sequence that a terminal sends for one key, whole, followed by nothing.
const KeyCase kKeyCases[] = {
    {"letter", "t", {0x74, 0x14}},
    {"capital", "T", {0x54, 0x14}},
    {"ctrl letter", "\x14", {0x14, 0x14}},
    {"ctrl c is a key", "\x03", {0x03, 0x2E}},
    {"ctrl z", "\x1A", {0x1A, 0x2C}},
    {"digit", "7", {0x37, 0x08}},
    {"shifted digit", "&", {0x26, 0x08}},
    {"punctuation", "/", {0x2F, 0x35}},
    {"tilde", "~", {0x7E, 0x29}},
    {"space", " ", {0x20, 0x39}},
    {"enter", "\r", {0x0D, 0x1C}},
    {"tab", "\t", {0x09, 0x0F}},
    {"backspace del", "\x7F", {0x08, 0x0E}},
    {"backspace bs", "\x08", {0x08, 0x0E}},
    {"alt letter", "\x1Bt", {0x00, 0x14}},
    {"alt capital", "\x1BT", {0x00, 0x14}},
    {"alt digit",
     "\x1B"
     "1",
     {0x00, 0x78}},
    {"alt equals", "\x1B=", {0x00, 0x83}},
    {"up csi", "\x1B[A", {0x00, 0x48}},
    {"up ss3", "\x1BOA", {0x00, 0x48}},
    {"down", "\x1B[B", {0x00, 0x50}},
    {"right", "\x1B[C", {0x00, 0x4D}},
    {"left", "\x1B[D", {0x00, 0x4B}},
    {"home csi", "\x1B[H", {0x00, 0x47}},
    {"home vt220", "\x1B[1~", {0x00, 0x47}},
    {"home rxvt", "\x1B[7~", {0x00, 0x47}},
    {"end ss3", "\x1BOF", {0x00, 0x4F}},
    {"end vt220", "\x1B[4~", {0x00, 0x4F}},
    {"end rxvt", "\x1B[8~", {0x00, 0x4F}},
    {"ins", "\x1B[2~", {0x00, 0x52}},
    {"del", "\x1B[3~", {0x00, 0x53}},
    {"pgup", "\x1B[5~", {0x00, 0x49}},
    {"pgdn", "\x1B[6~", {0x00, 0x51}},
    {"f1 ss3", "\x1BOP", {0x00, 0x3B}},
    {"f1 vt220", "\x1B[11~", {0x00, 0x3B}},
    {"f1 linux", "\x1B[[A", {0x00, 0x3B}},
    {"f5 linux", "\x1B[[E", {0x00, 0x3F}},
    {"f4 ss3", "\x1BOS", {0x00, 0x3E}},
    {"f5", "\x1B[15~", {0x00, 0x3F}},
    {"f6", "\x1B[17~", {0x00, 0x40}},
    {"f10", "\x1B[21~", {0x00, 0x44}},
    {"shift up is up", "\x1B[1;2A", {0x00, 0x48}},
    {"ctrl left", "\x1B[1;5D", {0x00, 0x73}},
    {"ctrl right", "\x1B[1;5C", {0x00, 0x74}},
    {"ctrl home", "\x1B[1;5H", {0x00, 0x77}},
    {"ctrl end", "\x1B[1;5F", {0x00, 0x75}},
    {"ctrl pgup", "\x1B[5;5~", {0x00, 0x84}},
    {"ctrl pgdn", "\x1B[6;5~", {0x00, 0x76}},
    {"alt up", "\x1B[1;3A", {0x00, 0x98}},
    {"ctrl alt up is alt", "\x1B[1;7A", {0x00, 0x98}},
    {"ctrl shift left is ctrl", "\x1B[1;6D", {0x00, 0x73}},
    {"shift f1", "\x1B[1;2P", {0x00, 0x54}},
    {"shift f10", "\x1B[21;2~", {0x00, 0x5D}},
    {"ctrl f1", "\x1B[1;5P", {0x00, 0x5E}},
    {"ctrl f10", "\x1B[21;5~", {0x00, 0x67}},
    {"alt f1", "\x1B[1;3P", {0x00, 0x68}},
    {"alt f10", "\x1B[21;3~", {0x00, 0x71}},
    {"alt up by esc prefix", "\x1B\x1B[A", {0x00, 0x98}},
    {"rxvt shift up", "\x1B[a", {0x00, 0x48}},
    {"rxvt ctrl left", "\x1BOd", {0x00, 0x73}},
    {"rxvt ctrl pgup", "\x1B[5^", {0x00, 0x84}},
    {"rxvt shift ins", "\x1B[2$", {0x00, 0x52}},
    {"shift tab", "\x1B[Z", {0x00, 0x0F}},
    {"keypad 7 application", "\x1BOw", {0x37, 0x47}},
    {"keypad enter application", "\x1BOM", {0x0D, 0x1C}},
    {"utf8 two bytes", "\xC3\xA9", {0x82, 0x00}},
    {"utf8 three bytes", "\xE2\x96\x91", {0xB0, 0x00}},
    {"utf8 smiley is 01", "\xE2\x98\xBA", {0x01, 0x00}},
};

class DecodesKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DecodesKey, WholeInOneRead) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(keysFrom({c.bytes}), std::vector<KeyEvent>{c.key});
}

// The keys are asked for after each byte, so a sequence such as ESC [ A passes through two
// unfinished states. The decoder must hold these back and not report Esc or Alt with a bracket
// early.
TEST_P(DecodesKey, OneByteARead) {
    const KeyCase& c = GetParam();
    std::vector<std::string> chunks;
    for (const char b : c.bytes) {
        chunks.emplace_back(1, b);
    }
    EXPECT_EQ(keysFrom(chunks), std::vector<KeyEvent>{c.key});
}

// Proves that the decoder uses up exactly the bytes of the sequence. One too many would lose the
// 'q', one too few would leave a stray key before it.
TEST_P(DecodesKey, FollowedByALetterInTheSameRead) {
    const KeyCase& c = GetParam();
    const std::vector<KeyEvent> expected{c.key, {0x71, 0x10}};
    EXPECT_EQ(keysFrom({c.bytes + "q"}), expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, DecodesKey, ::testing::ValuesIn(kKeyCases), caseName<KeyCase>);

struct DropCase {
    const char* name;
    std::string bytes;
};

// Input that is no key: each is dropped whole, and the 'q' after it still arrives.
const DropCase kDropCases[] = {
    {"unknown csi", "\x1B[99x"},
    {"f11", "\x1B[23~"},
    {"keypad 5 begin", "\x1B[E"},
    {"paste end", "\x1B[201~"},
    {"focus in", "\x1B[I"},
    {"focus out", "\x1B[O"},
    {"sgr mouse", "\x1B[<0;12;5M"},
    {"x10 mouse with raw bytes", "\x1B[M !!"},
    {"x10 mouse with high bytes", "\x1B[M\xFF\xC3\xA9"},
    {"osc with bel", "\x1B]11;rgb:0000/0000/0000\x07"},
    {"osc with st", "\x1B]0;title\x1B\\"},
    {"dcs", "\x1BP1$r0m\x1B\\"},
    {"apc", "\x1B_Gi=1\x1B\\"},
    {"cursor report", "\x1B[12;40R"},
    {"ss3 unknown", "\x1BOz"},
    {"csi with intermediate", "\x1B[?1;2$y"},
    {"utf8 without cp437 glyph", "\xE2\x82\xAC"},
    {"lone continuation byte", "\x80"},
    {"invalid lead byte", "\xFF"},
    {"overlong utf8", "\xE0\x80\xAF"},
    {"alt with utf8", "\x1B\xC3\xA9"},
};

class DropsInput : public ::testing::TestWithParam<DropCase> {};

// Runs each input twice, in a single read and one byte at a time, because an unfinished sequence
// must be recognised as something to drop before its end is seen. The 'q' shows that the dropping
// stops at the right byte.
TEST_P(DropsInput, NothingReachesTheViewer) {
    const std::string& bytes = GetParam().bytes;
    const std::vector<KeyEvent> q{{0x71, 0x10}};
    EXPECT_EQ(keysFrom({bytes + "q"}), q);
    std::vector<std::string> chunks;
    for (const char b : bytes) {
        chunks.emplace_back(1, b);
    }
    chunks.emplace_back("q");
    EXPECT_EQ(keysFrom(chunks), q) << "one byte a read";
}

INSTANTIATE_TEST_SUITE_P(Sequences, DropsInput, ::testing::ValuesIn(kDropCases),
                         caseName<DropCase>);

// One paste, split into reads as the terminal might deliver it; an empty string among the reads is
// a pause, as in keysFrom.
struct PasteCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<KeyEvent> keys;
};

constexpr KeyEvent kQ{0x71, 0x10};
constexpr KeyEvent kEscKey{0x1B, 0x01};

// Scan code 0 marks pasted text. A typed 'q' has 0x10 instead, so the two compare as different.
KeyEvent pasted(char c) {
    return {static_cast<std::uint8_t>(c), 0};
}

// Takes one byte as one key, so it suits ASCII only; the case with UTF-8 spells out its expected
// code page 437 byte.
std::vector<KeyEvent> pastedText(std::string_view text) {
    std::vector<KeyEvent> keys;
    for (const char c : text) {
        keys.push_back(pasted(c));
    }
    return keys;
}

// Joins the expected keys of a paste with those typed after it. The first list is taken by value
// and extended, so the caller's own list is unchanged.
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Must stand above kPasteCases, which uses it: namespace-scope objects in one file are initialised
// from top to bottom. At this length the paste needs more than one read, so its end marker arrives
// after text has already been handed out.
const std::string kLongPaste(600, 'x');  // beyond the buffer's 512 bytes

// A paste is text with scan code 0 (no command's key); what follows its end is keys again.
const PasteCase kPasteCases[] = {
    {"line ends dropped",
     {"\x1B[200~The fox\r\njumps\n\x1B[201~q"},
     pastedText("The foxjumps") + std::vector<KeyEvent>{kQ}},
    {"tab esc and controls dropped",
     {"\x1B[200~a\tb\x1B\x7F\x08\x03"
      "c\x1B[201~"},
     pastedText("abc")},
    {"key sequence inside is text", {"\x1B[200~\x1B[B\x1B[201~"}, pastedText("[B")},
    {"utf8 as its cp437 byte", {"\x1B[200~\xC3\xA9\xE2\x82\xAC\x1B[201~"}, {{0x82, 0x00}}},
    {"markers split one byte a read",
     {"\x1B", "[", "2", "0", "0", "~", "T", "\x1B", "[", "2", "0", "1", "~", "q"},
     {pasted('T'), kQ}},
    {"end marker cut by a pause is text",
     {"\x1B[200~a\x1B[20", "", "b\x1B[201~"},
     pastedText("a[20b")},
    {"lone esc ends a paste that never ended",
     {"\x1B[200~a\x1B", "", "q"},
     {pasted('a'), kEscKey, kQ}},
    {"paste beyond the buffer",
     {"\x1B[200~" + kLongPaste + "\x1B[201~q"},
     pastedText(kLongPaste) + std::vector<KeyEvent>{kQ}},
    {"unmatched end marker dropped", {"\x1B[201~q"}, {kQ}},
};

class ReadsPaste : public ::testing::TestWithParam<PasteCase> {};

TEST_P(ReadsPaste, AsTextThatSelectsNoCommand) {
    // In the case with the cut end marker, the pause comes after ESC [ 2 0. These bytes then count
    // as text, the ESC is dropped as a control, and "[20" arrives between 'a' and 'b'. The paste
    // is still open, so the full marker after 'b' ends it.
    EXPECT_EQ(keysFrom(GetParam().reads), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Pastes, ReadsPaste, ::testing::ValuesIn(kPasteCases), caseName<PasteCase>);

// The same bytes under two conditions, to show that timing alone changes their meaning.
struct PauseCase {
    std::string bytes;
    std::vector<KeyEvent> afterPause;  // the bytes alone, then the Esc delay
    std::vector<KeyEvent> withQ;       // the bytes and 'q' in one read
};

// Esc and the bytes that may start a sequence are settled by what follows them at once.
const PauseCase kPauseCases[] = {
    {"\x1B", {{0x1B, 0x01}}, {{0x00, 0x10}}},
    {"\x1B[", {{0x00, 0x1A}}, {}},  // "CSI q" is a sequence, not a key
    {"\x1BO", {{0x00, 0x18}}, {{'1', 0x4F}}},
    {"\x1B]", {{0x00, 0x1B}}, {}},
    {"\x1BP", {{0x00, 0x19}}, {}},
    {"\x1B\x1B", {{0x1B, 0x01}, {0x1B, 0x01}}, {{0x1B, 0x01}, {0x00, 0x10}}},
};

// ESC followed by a pause is the Esc key, but ESC and 'q' in one read are Alt+Q, character 0 with
// scan code 0x10. ESC O and a pause is Alt+O, while with 'q' it is the keypad's 1. After ESC ] the
// 'q' belongs to a string that has no end, so no key comes out at all.
TEST(DecodeKey, WhatFollowsAtOnceDecidesAnEscape) {
    for (const PauseCase& c : kPauseCases) {
        EXPECT_EQ(keysFrom({c.bytes, ""}), c.afterPause) << c.bytes;
        EXPECT_EQ(keysFrom({c.bytes + "q"}), c.withQ) << c.bytes;
    }
}

TEST(DecodeKey, EscWaitsForTheDelayThenStandsAlone) {
    const auto esc = bytesOf("\x1B");
    // The second argument says whether the input has paused. The same single byte is unfinished
    // without the pause and a complete key of length 1 with it.
    EXPECT_EQ(decodeKey(esc, false).match, KeyMatch::NeedMore);
    const KeyDecoding idle = decodeKey(esc, true);
    EXPECT_EQ(idle.match, KeyMatch::Complete);
    EXPECT_EQ(idle.length, 1);
    EXPECT_EQ(idle.key, (KeyEvent{0x1B, 0x01}));
}

TEST(DecodeKey, SequencePrefixesNeedMoreUntilIdle) {
    for (const std::string_view prefix : {"\x1B[", "\x1B[1", "\x1B[1;", "\x1B[1;5", "\x1B[2",
                                          "\x1BO", "\x1B[[", "\x1B]0;x", "\xE2\x96"}) {
        EXPECT_EQ(decodeKey(bytesOf(prefix), false).match, KeyMatch::NeedMore) << prefix;
        // Either outcome will do here, a key or a refusal. What matters is that a pause does not
        // leave the decoder waiting, as the bytes would then block the keys typed after them.
        EXPECT_NE(decodeKey(bytesOf(prefix), true).match, KeyMatch::NeedMore) << prefix;
    }
}

TEST(DecodeKey, SequenceCutShortByThePauseIsDroppedWhole) {
    const KeyDecoding d = decodeKey(bytesOf("\x1B[1;5"), true);
    EXPECT_EQ(d.match, KeyMatch::NoMatch);
    // A refusal still says how many bytes to skip. All five go, ESC [ 1 ; 5, because skipping only
    // the ESC would let "[1;5" through as typed characters.
    EXPECT_EQ(d.length, 5);
}

TEST(DecodeKey, TwoEscsAreTwoKeys) {
    const std::vector<KeyEvent> two{{0x1B, 0x01}, {0x1B, 0x01}};
    EXPECT_EQ(keysFrom({"\x1B\x1B"}), two);
}

// The first ESC cannot be an Alt prefix for what follows, so it stands as a key of its own, and
// the bytes after it give no key.
TEST(DecodeKey, EscThenAnUnknownSequenceIsEscAlone) {
    const std::vector<KeyEvent> esc{{0x1B, 0x01}};
    EXPECT_EQ(keysFrom({"\x1B\x1B[200~"}), esc);
}

// The reads are cut inside sequences. The first ends in an ESC that belongs to the "OB" of the
// second, giving Down twice; then 'f' comes, and the ESC [ held back is completed by "5~" to PgUp.
TEST(DecodeKey, KeysTypedQuicklyArriveInOrder) {
    const std::vector<KeyEvent> keys{{0x00, 0x50}, {0x00, 0x50}, {0x66, 0x21}, {0x00, 0x49}};
    EXPECT_EQ(keysFrom({"\x1B[B\x1B", "OBf\x1B[", "5~"}), keys);
}

TEST(DecodeKey, ANeverEndingStringCannotStopTheReading) {
    PendingKeys pending;
    const auto room = pending.space();
    room[0] = 0x1B;
    room[1] = ']';
    // Fills all the free room with a string that has no terminator. If the buffer kept waiting for
    // the end, no room would be left for further reads; it has to give up the bytes, return no key
    // and be empty again.
    std::fill(room.begin() + 2, room.end(), 'x');
    pending.commit(room.size());
    EXPECT_EQ(pending.next(false), std::nullopt);
    EXPECT_TRUE(pending.empty());
}

TEST(KeySequences, NoTwoRowsShareBytes) {
    std::set<std::string> seen;
    for (const KeySequence& row : keySequences()) {
        // The second member of insert's result is false when the bytes were already in the set.
        // Two rows with equal bytes would leave it to the lookup which key they mean.
        EXPECT_TRUE(seen.insert(std::string(row.bytes)).second)
            << "duplicate row for scan code " << int(row.key.scanCode);
    }
}

TEST(KeySequences, EveryRowDecodesToItsKey) {
    for (const KeySequence& row : keySequences()) {
        const KeyDecoding d = decodeKey(bytesOf(row.bytes), true);
        EXPECT_EQ(d.match, KeyMatch::Complete) << row.bytes;
        // The full length matters as much as the key: it shows that no shorter sequence matched at
        // the start of the row.
        EXPECT_EQ(d.length, static_cast<int>(row.bytes.size())) << row.bytes;
        EXPECT_EQ(d.key, row.key) << row.bytes;
    }
}

TEST(KeySequences, EveryAsciiByteIsAKey) {
    // Includes ESC, which is complete only because the call says the input has paused, and the
    // control bytes from 0 up.
    for (int b = 0; b < 0x80; ++b) {
        const std::uint8_t byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(decodeKey({&byte, 1}, true).match, KeyMatch::Complete) << b;
    }
}

}  // namespace
}  // namespace selfdoc

namespace selfdoc {
namespace {

// After each read the loop takes the keys it can; then, only an ESC that came alone is the
// Esc key at once, anything else that starts a sequence waits for the delay.
TEST(PendingKeys, OnlyAnEscThatCameAloneInItsReadIsTheEscKeyAtOnce) {
    // The flag expected after the last read of each case. What counts is the read in which the ESC
    // came: "a" and then ESC gives true, but "a" and ESC together gives false, since the rest of a
    // sequence may have been cut off by the end of the read.
    const struct {
        const char* what;
        std::vector<std::string> reads;
        bool lone;
    } cases[] = {
        {"Esc by itself", {"\x1B"}, true},
        {"Esc after other keys, in a read of its own", {"ab", "\x1B"}, true},
        {"Esc after a whole sequence, in a read of its own", {"\x1B[A", "\x1B"}, true},
        {"Esc at the end of a read with other keys", {"a\x1B"}, false},
        {"the start of a sequence", {"\x1B["}, false},
        {"Alt with a key", {"\x1Bx"}, false},
        {"a sequence cut short by an Esc in a read of its own", {"\x1B[", "\x1B"}, true},
        {"an empty read after an Esc", {"\x1B", ""}, false},
    };
    for (const auto& c : cases) {
        PendingKeys pending;
        for (const std::string& read : c.reads) {
            // Copies without checking the room, which is enough for these reads of a few bytes. An
            // empty read is committed too, with size 0, and it takes away the standing of an ESC
            // that came before it.
            std::copy(read.begin(), read.end(), pending.space().begin());
            pending.commit(read.size());
            // Keys are taken without the pause flag, as the reading loop does, so an ESC at the
            // end stays in the buffer for holdsLoneEscape to judge.
            while (pending.next(false)) {
            }
        }
        EXPECT_EQ(pending.holdsLoneEscape(), c.lone) << c.what;
    }
}

}  // namespace
}  // namespace selfdoc
