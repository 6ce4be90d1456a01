// The picture of the text screen (--svg) for any screen: read back as XML, it gives the screen.
//
// Input: (character, attribute, count) triples written from the top left corner on, each as
// count + 1 cells; the cells not reached keep character 0, attribute 0.
//
// Properties:
//   - the picture is well-formed XML: one svg root, elements nested, attribute values quoted,
//     text and values free of '<' and of any '&' but a known entity;
//   - each row's rectangles tile it, cell by cell in the cell's background colour;
//   - each cell whose character is not blank (space, 0 and 0xFF) has its glyph exactly once,
//     at its own x and its row's y, in its foreground colour; a blank cell has none.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8_decoder.h"
#include "fuzz_check.h"
#include "pack/screen_svg.h"
#include "pc/cp437.h"
#include "pc/text_screen.h"
#include "pc/vga_palette.h"

namespace {

constexpr int kBaseline = 12;  // a glyph's y below its cell's top

// The picture's text for each of the 16 PC colours, made once: a run asks for 4,000.
const std::string& colour(int pcColour) {
    // The table is built on the first call and lives until the program ends, so the returned
    // references stay valid.
    static const auto names = [] {
        std::array<std::string, 16> made;
        for (int c = 0; c < 16; ++c) {
            const selfdoc::Rgb rgb = selfdoc::vgaColour(c);
            // "#RRGGBB" is seven characters, so with components up to 255 the text and its
            // terminating zero fill the eight bytes exactly.
            char text[8];
            std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb.red, rgb.green, rgb.blue);
            made[static_cast<std::size_t>(c)] = text;
        }
        return made;
    }();
    return names[static_cast<std::size_t>(pcColour & 15)];
}

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
};

// Reads the picture as XML, handing each element's start, text and end to the caller; every
// fault of form is a violated property.
class XmlReader {
  public:
    // Keeps only a view, so the string must outlive the reader.
    explicit XmlReader(std::string_view xml) : xml_(xml) {}

    // A stack of open names checks the nesting. An element's start is reported before its name is
    // pushed, and a self-closing element gets its end at once, without any text between. Each pass
    // consumes at least one character, so the loop ends on malformed input too.
    template <typename Start, typename Text, typename End>
    void read(Start start, Text text, End end) {
        int roots = 0;
        std::vector<std::string> open;
        while (at_ < xml_.size()) {
            if (xml_[at_] != '<') {
                const std::string content = decoded(until('<'));
                if (open.empty()) {
                    FUZZ_CHECK(content.find_first_not_of("\n") == std::string::npos);
                } else {
                    text(content);
                }
                continue;
            }
            ++at_;
            if (at_ < xml_.size() && xml_[at_] == '/') {
                ++at_;
                const std::string name = nameHere();
                FUZZ_CHECK(take('>'));
                FUZZ_CHECK(!open.empty() && open.back() == name);
                open.pop_back();
                end(name);
                continue;
            }
            Element element{nameHere(), {}};
            // A declaration, comment or CDATA section fails here, because '?' and '!' cannot begin
            // a name.
            FUZZ_CHECK(!element.name.empty());
            // Exactly one space goes before each attribute. A second space, or one before "/>",
            // leads to an empty name and fails.
            while (take(' ')) {
                const std::string name = nameHere();
                FUZZ_CHECK(!name.empty() && take('=') && take('"'));
                const std::string value = decoded(until('"'));
                FUZZ_CHECK(take('"'));
                // emplace reports false for a name already in the map, so a repeated attribute
                // fails.
                FUZZ_CHECK(element.attributes.emplace(name, value).second);
            }
            const bool empty = take('/');
            FUZZ_CHECK(take('>'));
            // Counted while the stack still lacks this element: only an element outside all others
            // is a root, a self-closing one included.
            roots += open.empty() ? 1 : 0;
            start(element);
            if (empty) {
                end(element.name);
            } else {
                open.push_back(element.name);
            }
        }
        FUZZ_CHECK(open.empty());
        // Two elements side by side at the top give 2 and empty input gives 0; both fail.
        FUZZ_CHECK(roots == 1);
    }

  private:
    bool take(char c) {
        if (at_ < xml_.size() && xml_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // May return an empty name, which the caller has to check. The cast is needed because isalnum
    // is undefined for negative char values, as bytes above 0x7F can be.
    std::string nameHere() {
        const std::size_t from = at_;
        while (at_ < xml_.size() &&
               (std::isalnum(static_cast<unsigned char>(xml_[at_])) || xml_[at_] == '-')) {
            ++at_;
        }
        return std::string(xml_.substr(from, at_ - from));
    }

    // Stops in front of the stop character, or at the end of the input, and leaves the caller to
    // take it. The result is a view into the input.
    std::string_view until(char stop) {
        const std::size_t from = at_;
        while (at_ < xml_.size() && xml_[at_] != stop) {
            FUZZ_CHECK(xml_[at_] != '<' || stop == '<');
            ++at_;
        }
        return xml_.substr(from, at_ - from);
    }

    // Goes over the text once and does not read its own output again: "&amp;lt;" becomes "&lt;",
    // not "<". Numeric references such as "&#65;" are not in the table and fail.
    static std::string decoded(std::string_view raw) {
        static const std::pair<std::string_view, char> kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        std::string out;
        for (std::size_t i = 0; i < raw.size();) {
            FUZZ_CHECK(raw[i] != '<');
            if (raw[i] != '&') {
                out += raw[i++];
                continue;
            }
            bool known = false;
            for (const auto& [entity, c] : kEntities) {
                if (raw.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    known = true;
                    break;
                }
            }
            FUZZ_CHECK(known);
        }
        return out;
    }

    std::string_view xml_;
    std::size_t at_ = 0;
};

// The attribute must be present and hold one to five decimal digits. Signs, fractions and units
// fail, and 99999 at most means stoi cannot overflow or throw.
int number(const std::map<std::string, std::string>& attributes, const std::string& name) {
    const auto found = attributes.find(name);
    FUZZ_CHECK(found != attributes.end());
    FUZZ_CHECK(!found->second.empty() && found->second.size() < 6 &&
               found->second.find_first_not_of("0123456789") == std::string::npos);
    return std::stoi(found->second);
}

std::vector<int> numbers(const std::string& list) {
    std::vector<int> out;
    std::size_t from = 0;
    // The "<=" gives the end of the list one more look, so "8 " yields 8 and then an empty item,
    // which fails. For "8", from becomes 2, past the size of 1, and the loop ends. An empty list
    // fails as well.
    while (from <= list.size()) {
        const std::size_t space = std::min(list.find(' ', from), list.size());
        const std::string item = list.substr(from, space - from);
        FUZZ_CHECK(!item.empty() && item.size() < 6 &&
                   item.find_first_not_of("0123456789") == std::string::npos);
        out.push_back(std::stoi(item));
        from = space + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using selfdoc::kScreenColumns;
    using selfdoc::kScreenRows;
    using selfdoc::kSvgCellHeight;
    using selfdoc::kSvgCellWidth;
    // Each triple writes at least one cell, so bytes beyond one triple per cell could change
    // nothing.
    if (size > 3 * kScreenColumns * kScreenRows) {
        return 0;
    }
    selfdoc::TextScreen screen;
    int written = 0;
    for (std::size_t i = 0; i + 3 <= size && written < kScreenColumns * kScreenRows; i += 3) {
        screen.setCursor(written / kScreenColumns, written % kScreenColumns);
        // The sum is an int, so a count byte of 255 means 256 cells rather than wrapping to 0. The
        // minimum cuts the last run at the screen's end: with 2000 cells and 1990 written, it
        // becomes 10.
        const int count = std::min(data[i + 2] + 1, kScreenColumns * kScreenRows - written);
        screen.writeCharAttr(data[i], data[i + 1], count);
        written += count;
    }
    const std::string svg = selfdoc::screenSvg(screen);

    // What the picture shows of each cell.
    std::vector<std::optional<std::string>> backgrounds(kScreenColumns * kScreenRows);
    // Indexed like backgrounds, by row * kScreenColumns + column; 1 once a glyph has been seen in
    // the cell.
    std::vector<int> glyphs(kScreenColumns * kScreenRows, 0);
    // The names of the open elements, outermost first. The callbacks share it with the three
    // variables below: a text element sets the row and fill, a tspan the columns, and the
    // characters that follow are judged by them.
    std::vector<std::string> path;
    std::string textFill;
    int textRow = -1;
    std::vector<int> spanColumns;
    XmlReader(svg).read(
        [&](const Element& element) {
            // The path does not hold this element yet, so this demands both that the root is svg
            // and that no svg is nested inside.
            FUZZ_CHECK(path.empty() == (element.name == "svg"));
            path.push_back(element.name);
            if (element.name == "rect") {
                FUZZ_CHECK(path.size() == 2);
                const int x = number(element.attributes, "x");
                const int y = number(element.attributes, "y");
                const int width = number(element.attributes, "width");
                FUZZ_CHECK(number(element.attributes, "height") == kSvgCellHeight);
                FUZZ_CHECK(x % kSvgCellWidth == 0 && width % kSvgCellWidth == 0 && width > 0);
                FUZZ_CHECK(y % kSvgCellHeight == 0 && y / kSvgCellHeight < kScreenRows);
                FUZZ_CHECK(x + width <= kScreenColumns * kSvgCellWidth);
                const int row = y / kSvgCellHeight;
                // The column range is half open: with cells 8 wide, x 16 and width 24 cover
                // columns 2, 3 and 4.
                for (int column = x / kSvgCellWidth; column < (x + width) / kSvgCellWidth;
                     ++column) {
                    auto& shown = backgrounds[row * kScreenColumns + column];
                    // Catches overlapping rectangles; gaps show up only in the pass over all cells
                    // at the end.
                    FUZZ_CHECK(!shown);
                    shown = element.attributes.at("fill");
                }
            } else if (element.name == "text") {
                FUZZ_CHECK(path.size() == 3 && path[1] == "g");
                // Takes the baseline off to get back to the cell's top. With cells 16 high, y 28
                // gives 16, which is row 1.
                const int y = number(element.attributes, "y") - kBaseline;
                FUZZ_CHECK(y >= 0 && y % kSvgCellHeight == 0 && y / kSvgCellHeight < kScreenRows);
                textRow = y / kSvgCellHeight;
                textFill = element.attributes.at("fill");
            } else if (element.name == "tspan") {
                FUZZ_CHECK(path.size() == 4 && path[2] == "text");
                spanColumns.clear();
                for (const int x : numbers(element.attributes.at("x"))) {
                    FUZZ_CHECK(x % kSvgCellWidth == 0 && x / kSvgCellWidth < kScreenColumns);
                    spanColumns.push_back(x / kSvgCellWidth);
                }
            } else {
                FUZZ_CHECK(element.name == "svg" || element.name == "g");
            }
        },
        [&](const std::string& text) {
            // The reader reports text only inside an open element, so the path is not empty here.
            // Outside a tspan nothing but line breaks may stand, since such characters would have
            // no position.
            if (path.back() != "tspan") {
                FUZZ_CHECK(text.find_first_not_of("\n") == std::string::npos);
                return;
            }
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
            std::size_t next = 0;
            // at counts bytes and next counts characters, so a glyph of three UTF-8 bytes still
            // uses up one x position.
            for (std::size_t at = 0; at < text.size(); ++next) {
                const selfdoc::Utf8Character c =
                    selfdoc::decodeUtf8({bytes + at, text.size() - at});
                FUZZ_CHECK(c.fault == selfdoc::Utf8Fault::None);
                FUZZ_CHECK(next < spanColumns.size());
                const int cell = textRow * kScreenColumns + spanColumns[next];
                const auto& shown = screen.cell(textRow, spanColumns[next]);
                FUZZ_CHECK(glyphs[cell] == 0);
                glyphs[cell] = 1;
                FUZZ_CHECK(!selfdoc::cp437::isBlank(shown.character));
                FUZZ_CHECK(c.codePoint == selfdoc::cp437::codePoint(shown.character));
                FUZZ_CHECK(textFill == colour(selfdoc::foregroundOf(shown.attribute)));
                at += c.length;
            }
            // Positions left over without a character fail too.
            FUZZ_CHECK(next == spanColumns.size());
        },
        [&](const std::string&) { path.pop_back(); });

    // The callbacks judge only what the picture contains; this pass finds what it leaves out,
    // unpainted cells and missing glyphs.
    for (int row = 0; row < kScreenRows; ++row) {
        for (int column = 0; column < kScreenColumns; ++column) {
            const auto& cell = screen.cell(row, column);
            const auto& shown = backgrounds[row * kScreenColumns + column];
            // Testing shown first keeps an unpainted cell from being dereferenced.
            FUZZ_CHECK(shown && *shown == colour(selfdoc::backgroundOf(cell.attribute)));
            FUZZ_CHECK(glyphs[row * kScreenColumns + column] ==
                       (selfdoc::cp437::isBlank(cell.character) ? 0 : 1));
        }
    }
    return 0;
}
