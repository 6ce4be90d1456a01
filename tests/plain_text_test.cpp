/*
 * Checks that a stored document turns into UTF-8 text with its markup read as the screen reads it.
 * One table of lines serves two tests: joined into a single document against fixed text, then line
 * by line against the cells the line renderer draws. A new markup case added to the table is
 * therefore held to both.
 */
#include "image/plain_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/scripted_console.h"
#include "support/no_files.h"
#include "viewer/line_renderer.h"
#include "viewer/viewer_state.h"

namespace selfdoc {
namespace {

std::vector<std::uint8_t> imageOf(const std::string& text) {
    return layoutImage({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

struct LineCase {
    std::string stored;  // one line, without its CR LF
    std::string shown;   // as UTF-8
};

// Complete escapes vanish and a doubled tilde gives one. In a broken escape the tilde goes if a
// hex digit follows, as in ~1x, but stays before z, a space or the line end.
const LineCase kLines[] = {
    {"plain words", "plain words"},
    {"a~~b", "a~b"},
    {"~1Fblue~07 grey", "blue grey"},
    {"mark~#1here", "markhere"},
    {"~1x broken escape", "1x broken escape"},
    {"lone ~ tilde", "lone ~ tilde"},
    {"~zq", "~zq"},
    {"end~", "end~"},
    {"\x01\x18\xB0\xFF", "☺↑░ "},
    {"", ""},
};

TEST(PlainText, LinesReadTheMarkupAsTheScreenShowsIt) {
    std::string stored;
    std::string expected;
    for (const LineCase& c : kLines) {
        stored += c.stored + "\r\n";
        expected += c.shown + "\n";
    }
    const auto image = imageOf(stored);
    EXPECT_EQ(plainText(DocumentImage(image)), expected);
}

TEST(PlainText, AgreesWithTheLineRendererCellForCell) {
    for (const LineCase& c : kLines) {
        const auto bytes = imageOf(c.stored + "\r\n");
        const DocumentImage image(bytes);
        ScriptedConsole console({});
        testing::NoFiles files;
        const std::uint8_t title[kTitleLength] = {};
        Viewer viewer(image, title, console, files);
        drawLine(viewer, 1, 0);
        std::string drawn;
        const TextScreen& screen = console.screen();
        for (int column = 0; column < kScreenColumns; ++column) {
            drawn += cp437::utf8Glyph(screen.cell(1, column).character);
        }
        const std::string text = plainText(image);
        // The row goes on past the text, so only the text's length is compared, less its newline:
        // a~~b gives four bytes, of which three count.
        EXPECT_EQ(drawn.substr(0, text.size() - 1), text.substr(0, text.size() - 1)) << c.stored;
    }
}

TEST(PlainText, LongLinesAreNotCut) {
    const std::string line(200, 'w');
    const auto image = imageOf(line + "\r\nnext\r\n");
    EXPECT_EQ(plainText(DocumentImage(image)), line + "\nnext\n");
}

TEST(PlainText, AMarkerBeforeTheLineEndSwallowsTheCr) {
    // The marker takes the byte after it, here the CR, so the LF alone has to end the line.
    const auto image = imageOf("a~#\r\nb\r\n");
    EXPECT_EQ(plainText(DocumentImage(image)), "a\nb\n");
}

}  // namespace
}  // namespace selfdoc
