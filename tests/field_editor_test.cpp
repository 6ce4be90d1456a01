/*
 * Plays scripted keys into editField and checks the field's bytes, the cells drawn, the cursor and
 * the code returned. The fixture sets up a real viewer on an empty document, because the insert
 * mode belongs to the viewer and outlasts a single field. One key script serves all uses of a
 * fixture in turn: a use takes keys until Enter or Esc ends it, and the next use goes on from
 * there. Field bytes and shown cells are compared separately, since bytes behind a zero can be in
 * the field without being shown.
 */
#include "viewer/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/viewer_fixture.h"

namespace selfdoc::testing {
namespace {

using namespace std::string_view_literals;

// Away from the screen's edges, so that the cells on both sides of the field can be checked as
// well.
constexpr int kFieldRow = 5;
constexpr int kFieldColumn = 10;

// A viewer on an empty document whose keyboard plays `keys`; it edits fields at row 5,
// column 10 and keeps the cursor as it stood before each key read.
class FieldEdit {
  public:
    explicit FieldEdit(std::vector<KeyEvent> keys)
        : imageBytes_(layoutImage({})),
          image_(imageBytes_),
          title_(kTitleLength, 0),
          keys_(std::move(keys)),
          console_(keys_),
          viewer_(image_, title_.data(), console_, files_) {
        // The callback holds this, so a FieldEdit must stay where it was built. It runs before a
        // key is handed out, which gives one entry for each key read.
        console_.onKeyWait(
            [this](const TextScreen& screen, std::size_t) { cursors.push_back(screen.cursor()); });
    }

    // The field is drawn from wherever the cursor stands, so the cursor is put back before each
    // use. Returns the code of the key that ended the edit.
    std::uint8_t edit(InputField& field) {
        console_.setCursor(kFieldRow, kFieldColumn);
        return editField(console_, field, viewer_.insertMode);
    }

    const TextScreen& screen() const { return console_.screen(); }
    Viewer& viewer() { return viewer_; }

    std::vector<CursorPosition> cursors;

  private:
    // Members are built in the order declared here: the image needs its bytes, the console its
    // keys, and the viewer needs the image, title, console and files. Reordering them would hand
    // out things not yet built.
    std::vector<std::uint8_t> imageBytes_;
    DocumentImage image_;
    std::vector<std::uint8_t> title_;
    std::vector<KeyEvent> keys_;
    ScriptedConsole console_;
    RecordingFiles files_;
    Viewer viewer_;
};

// The bytes may contain zeros, and those after them stay zero; they must fit the field's text
// array, as the copy checks no length.
InputField fieldWith(int capacity, std::string_view bytes) {
    InputField field(static_cast<std::uint8_t>(capacity));
    std::copy(bytes.begin(), bytes.end(), field.text.begin());
    return field;
}

// All text bytes of the field, zeros included.
std::string textBytes(const InputField& field) {
    return std::string(field.text.begin(), field.text.begin() + field.capacity);
}

std::vector<KeyEvent> keys(std::initializer_list<std::vector<KeyEvent>> parts) {
    std::vector<KeyEvent> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::vector<KeyEvent> times(int n, KeyEvent key) {
    return std::vector<KeyEvent>(n, key);
}

// A key event is a character and a scan code. Keypad digits share their scan codes with the arrow
// and editing keys: 4B is also Left, 48 is also Up and 53 is also Del. The table shows that 4 and
// the point act as those keys, while 8 is typed as a digit.
constexpr KeyEvent kKeypad4{'4', 0x4B};
constexpr KeyEvent kKeypad8{'8', 0x48};
constexpr KeyEvent kKeypadPoint{'.', 0x53};
// Has Backspace's character but the scan code of H, so it works as Backspace through its
// character.
constexpr KeyEvent kCtrlH{0x08, 0x23};
constexpr KeyEvent kTab{0x09, 0x0F};
constexpr KeyEvent kCtrlEnter{0x0A, 0x1C};
// A character entered by its number with Alt held down has scan code 0.
constexpr KeyEvent kAltNumpad128{0x80, 0x00};
constexpr KeyEvent kCtrlBackslash{0x1C, 0x2B};
constexpr KeyEvent kCtrlBackspace{0x7F, 0x0E};

// One edit from entry to Enter. The views may hold zero bytes, which is why some cases use sv
// literals: a plain literal would end at its first zero.
struct EditCase {
    const char* name;
    int capacity;
    std::string_view before;  // text bytes at entry; the rest are zero
    bool insert;
    std::vector<KeyEvent> keys;  // Enter follows
    std::string_view after;      // text bytes after Enter; the rest are zero
    int position;                // cursor column after Enter, from the left end
    std::string_view shown;      // the field's cells after Enter
};

class EditFieldTable : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditFieldTable, EditsTextCursorAndCells) {
    const EditCase& c = GetParam();
    FieldEdit run(keys({c.keys, {kEnter}}));
    run.viewer().insertMode = c.insert ? 1 : 0;
    InputField field = fieldWith(c.capacity, c.before);

    EXPECT_EQ(run.edit(field), kEnterCode);

    std::string expected(c.after);
    // Pads with zeros to the capacity, so stray bytes left behind the expected text also fail the
    // comparison.
    expected.resize(c.capacity, '\0');
    EXPECT_EQ(textBytes(field), expected);
    // The text array has one byte more than the capacity, and that byte must stay zero even when
    // the field is full.
    EXPECT_EQ(field.text[c.capacity], 0) << "end byte";
    EXPECT_EQ(run.screen().cursor().row, kFieldRow);
    EXPECT_EQ(run.screen().cursor().column, kFieldColumn + c.position);
    EXPECT_EQ(rowText(run.screen(), kFieldRow).substr(kFieldColumn, c.capacity), c.shown);
    const std::vector<std::uint8_t> attributes = rowAttributes(run.screen(), kFieldRow);
    for (int i = 0; i < c.capacity; ++i) {
        EXPECT_EQ(attributes[kFieldColumn + i], kFieldAttribute) << "cell " << i;
    }
    // The cells either side of the field are never written.
    for (int column : {kFieldColumn - 1, kFieldColumn + c.capacity}) {
        EXPECT_EQ(run.screen().cell(kFieldRow, column), (Cell{0x20, 0x07})) << "column " << column;
    }
}

// DelMovesBytesBehindFirstZero, traced: two Rights go to position 2, Home zeroes the text and
// stays there, CD lands at 2 and 3, three Lefts go from 4 to 1, and Del closes up to zero, C, D.
// The redraw stops at the first zero, so the cells are blank. In TypedAfterHomeLandsBehindZeros
// nothing redraws, so the x typed behind zeros is seen. BackspaceTwoPastEndDropsOneSpace: five
// Rights on ABC add two spaces, and Backspace takes one back, leaving position 4.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditFieldTable,
    ::testing::Values(
        EditCase{"OverwriteStartsAtFirstCell", 8, "ABCDE", false, typed("XY"), "XYCDE", 2,
                 "XYCDE   "},
        EditCase{"OverwritePastCapacityIgnored", 4, "", false, typed("ABCDE"), "ABCD", 4, "ABCD"},
        EditCase{"InsertLosesLastByte", 4, "ABCD", true, typed("X"), "XABC", 1, "XABC"},
        EditCase{"InsertOnLastCellMovesNothing", 4, "ABCD", true,
                 keys({times(3, kRight), typed("X")}), "ABCX", 4, "ABCX"},
        EditCase{"InsertInsideShortText", 6, "AB", true, keys({{kRight}, typed("X")}), "AXB", 2,
                 "AXB   "},
        EditCase{"InsThenInsAgainIsOverwrite", 6, "ABCD", false, keys({{kIns, kIns}, typed("X")}),
                 "XBCD", 1, "XBCD  "},
        EditCase{"RightPastEndAddsSpaces", 6, "", false, times(3, kRight), "   ", 3, "      "},
        EditCase{"LeftDropsTheSpacesRightAdded", 6, "", false,
                 keys({times(3, kRight), times(3, kLeft)}), "", 0, "      "},
        EditCase{"LeftDropsTypedTrailingSpace", 6, "", false, keys({typed("A "), {kLeft}}), "A", 1,
                 "A     "},
        EditCase{"LeftKeepsInnerSpace", 6, "A B", false, keys({times(3, kRight), times(3, kLeft)}),
                 "A B", 0, "A B   "},
        EditCase{
            "LeftAndBackspaceAtFirstCell", 4, "AB", false, {kLeft, kBackspace}, "AB", 0, "AB  "},
        EditCase{"RightAtCapacity", 4, "ABCD", false, times(5, kRight), "ABCD", 4, "ABCD"},
        EditCase{"BackspaceAfterText", 6, "ABC", false, keys({times(3, kRight), {kBackspace}}),
                 "AB", 2, "AB    "},
        EditCase{"BackspaceTwoPastEndDropsOneSpace", 6, "ABC", false,
                 keys({times(5, kRight), {kBackspace}}), "ABC ", 4, "ABC   "},
        EditCase{"BackspaceInsideClosesGap", 6, "ABCD", false,
                 keys({times(2, kRight), {kBackspace}}), "ACD", 1, "ACD   "},
        EditCase{"CtrlHIsBackspace", 6, "AB", false, keys({times(2, kRight), {kCtrlH}}), "A", 1,
                 "A     "},
        EditCase{"DelClosesGapAndRedraws", 6, "ABCD", false, {kRight, kDel}, "ACD", 1, "ACD   "},
        EditCase{"DelAtCapacityMovesNothing", 4, "ABCD", false, keys({times(4, kRight), {kDel}}),
                 "ABCD", 4, "ABCD"},
        EditCase{"DelOnLastCellOfFullField", 4, "ABCD", false, keys({times(3, kRight), {kDel}}),
                 "ABC", 3, "ABC "},
        EditCase{"DelMovesBytesBehindFirstZero", 6, "ABCDE", false,
                 keys({times(2, kRight), {kHome}, typed("CD"), times(3, kLeft), {kDel}}), "\0CD"sv,
                 1, "      "},
        EditCase{"HomeEmptiesWithoutMoving", 6, "ABCDE", false, keys({times(3, kRight), {kHome}}),
                 "", 3, "      "},
        EditCase{"EndEmptiesWithoutMoving", 6, "ABCDE", false, keys({times(3, kRight), {kEnd}}), "",
                 3, "      "},
        EditCase{"TypedAfterHomeLandsBehindZeros", 6, "ABCDE", false,
                 keys({times(3, kRight), {kHome}, typed("x")}), "\0\0\0x"sv, 4, "   x  "},
        EditCase{"Keypad4IsLeft", 6, "AB", false, {kRight, kRight, kKeypad4}, "AB", 1, "AB    "},
        EditCase{"Keypad8TypesItsDigit", 6, "", false, {kKeypad8}, "8", 1, "8     "},
        EditCase{"KeypadPointDeletes", 6, "AB", false, {kKeypadPoint}, "B", 0, "B     "},
        EditCase{"RefusedCodes",
                 6,
                 "",
                 false,
                 {kTab, kCtrlEnter, kUp, functionKey(1), kAltNumpad128},
                 "",
                 0,
                 "      "},
        EditCase{"AcceptedCodesAtTheEdges", 6, "", false,
                 keys({{kCtrlBackslash, kCtrlBackspace}, typed("~")}), "\x1C\x7F~", 3,
                 "\x1C\x7F~   "}),
    [](const ::testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

// Esc by its character (here Ctrl+[) and Ctrl+C leave the field alike.
TEST(EditField, EscClearsEveryTextByteAndTheNextUseShowsItEmpty) {
    // The scan code is that of the bracket key, so the editor has to know Esc by its character,
    // 1B.
    const KeyEvent ctrlBracket{0x1B, 0x1A};
    const KeyEvent ctrlC{0x03, 0x2E};
    for (const KeyEvent leave : {ctrlBracket, ctrlC}) {
        SCOPED_TRACE(leave.charCode);
        FieldEdit run(keys({typed("xy"), {leave}, {kEnter}}));
        // CD stands behind a zero and is not shown, yet leaving must clear it too.
        InputField field = fieldWith(6, "AB\0CD"sv);

        EXPECT_EQ(run.edit(field), kEscCode);
        EXPECT_EQ(textBytes(field), std::string(6, '\0'));

        // The second use reads the Enter that follows the leaving key in the script.
        EXPECT_EQ(run.edit(field), kEnterCode);
        EXPECT_EQ(rowText(run.screen(), kFieldRow).substr(kFieldColumn, 6), "      ");
    }
}

// Bytes typed behind zeros after Home are not shown by the next use, so they must not join
// its answer: "xy" typed there is "xy", not "xycd".
TEST(EditField, NextUseNeverTakesBytesItDoesNotShow) {
    // Home zeroes ab but leaves the position at 2, so cd lands at 2 and 3. The second use starts
    // at position 0 and must have dropped cd by the time xy is stored, or the zero between them
    // would be gone and the four letters would join.
    FieldEdit run(keys({typed("ab"), {kHome}, typed("cd"), {kEnter}, typed("xy"), {kEnter}}));
    InputField field(6);
    EXPECT_EQ(run.edit(field), kEnterCode);
    EXPECT_EQ(textBytes(field), "\0\0cd\0\0"sv);

    EXPECT_EQ(run.edit(field), kEnterCode);
    EXPECT_EQ(textBytes(field), "xy\0\0\0\0"sv);
    EXPECT_EQ(rowText(run.screen(), kFieldRow).substr(kFieldColumn, 6), "xy    ");
}

TEST(EditField, CtrlMEndsLikeEnter) {
    // Character 0D with the scan code of M: the character alone ends the edit.
    FieldEdit run(keys({typed("ab"), {{0x0D, 0x32}}}));
    InputField field(4);
    EXPECT_EQ(run.edit(field), kEnterCode);
    EXPECT_EQ(textBytes(field), "ab\0\0"sv);
}

TEST(EditField, CursorStandsAtThePositionBeforeEveryKey) {
    FieldEdit run(keys(
        {typed("AB"), {kLeft, kIns}, typed("X"), {kHome, kRight, kDel, kEnd, kBackspace, kEnter}}));
    InputField field(6);
    run.edit(field);

    // Eleven keys, eleven positions. A and B move to 2, Left goes back to 1, Ins stays, the
    // inserted X moves to 2, Home stays, Right goes to 3, Del and End stay, and Backspace goes to
    // 2, where Enter is read.
    const std::vector<int> expected = {0, 1, 2, 1, 1, 2, 2, 3, 3, 3, 2};
    ASSERT_EQ(run.cursors.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(run.cursors[i].row, kFieldRow) << "before key " << i;
        EXPECT_EQ(run.cursors[i].column, kFieldColumn + expected[i]) << "before key " << i;
    }
}

TEST(EditField, EveryUseStartsAtTheFirstCellShowingTheEarlierText) {
    FieldEdit run(keys({typed("ABC"), {kEnter}, typed("X"), {kEnter}}));
    InputField field(6);
    run.edit(field);
    // Drops the positions of the first use, so that entry 0 belongs to the second.
    run.cursors.clear();

    run.edit(field);
    // Overwriting replaces the A alone; BC from the earlier use stays.
    EXPECT_EQ(textBytes(field), "XBC\0\0\0"sv);
    ASSERT_FALSE(run.cursors.empty());
    EXPECT_EQ(run.cursors[0].column, kFieldColumn);
}

TEST(EditField, InsertModeCarriesOverToAnotherField) {
    FieldEdit run({kIns, kEnter, typed('X'), kEnter});
    InputField first(6);
    InputField second = fieldWith(4, "AB");

    run.edit(first);
    run.edit(second);

    EXPECT_EQ(run.viewer().insertMode, 1);
    // Inserting moves AB to the right; overwriting would have left XB.
    EXPECT_EQ(textBytes(second), "XAB\0"sv);
}

}  // namespace
}  // namespace selfdoc::testing
