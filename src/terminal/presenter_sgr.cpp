// Colours and glyphs: the SGR that sets a PC attribute at the chosen colour depth, and the
// bytes of a glyph in UTF-8 or in the DEC special graphics set.
#include "base/decimal_text.h"
#include "pc/cp437.h"
#include "pc/vga_palette.h"
#include "terminal/look_alike_glyphs.h"
#include "terminal/palette_256.h"
#include "terminal/presenter.h"
#include "terminal/presenter_parts.h"

namespace selfdoc {

using namespace presenter_parts;

namespace {

// Light enough that dark text on it reads as dark on light: green, cyan, brown and grey.
bool isLightBackground(int pcColour) {
    const Rgb c = vgaColour(pcColour);
    // The weights add up to 100, so the sum is a brightness from 0 to 255 times 100, and the
    // threshold is 85. A pure green of 170 gives 59 * 170 = 10030 and counts as light; a pure red
    // of 170 gives 5100 and does not.
    return 30 * c.red + 59 * c.green + 11 * c.blue > 85 * 100;
}

}  // namespace

MonochromeLook monochromeLook(std::uint8_t attribute) {
    MonochromeLook look;
    look.bold = (attribute & 0x08) != 0;
    look.reverse = isLightBackground(backgroundOf(attribute));
    // Only the low three bits of the foreground count, so 0x01 and 0x09 are both underlined, the
    // second in bold as well. On a light background reverse video takes the place of the
    // underline.
    look.underline = (attribute & 0x07) == 0x01 && !look.reverse;
    return look;
}

// Answers, without writing, whether appendGlyph would put out the glyph with no set switch before
// it; writeCell lets a glyph wrap to the next row only then.
bool Presenter::needsNoCharacterSet(std::uint8_t character) const {
    if (glyphs_ == GlyphSet::Utf8) {
        return true;
    }
    const LookAlike glyph = lookAlike(character);
    return inEitherSet(glyph.character) || lineDrawing_ == (glyph.lineDrawing ? 1 : 0);
}

// Stricter than needsNoCharacterSet in UTF-8: the glyph must be a single byte. writeCell relies on
// it when it rewrites up to three unchanged cells instead of moving over them.
bool Presenter::isPlainByte(std::uint8_t character) const {
    if (glyphs_ == GlyphSet::Utf8) {
        return cp437::utf8Glyph(character).size() == 1;
    }
    const LookAlike glyph = lookAlike(character);
    return inEitherSet(glyph.character) || lineDrawing_ == (glyph.lineDrawing ? 1 : 0);
}

// Leaves the cursor fields alone: the caller must account for the column the glyph takes.
void Presenter::appendGlyph(std::uint8_t character) {
    if (glyphs_ == GlyphSet::Utf8) {
        out_ += cp437::utf8Glyph(character);
        return;
    }
    const LookAlike glyph = lookAlike(character);
    const int wanted = glyph.lineDrawing ? 1 : 0;
    if (lineDrawing_ != wanted && !inEitherSet(glyph.character)) {
        out_ += glyph.lineDrawing ? kChooseLineDrawing : kChooseAscii;
        lineDrawing_ = wanted;
    }
    out_ += glyph.character;
}

// The attribute that erased cells really get. Callers either record the result in shown_, so that
// a later comparison finds cells still lacking reverse video, or erase only where the fill comes
// back unchanged.
std::uint8_t Presenter::erasedAs(std::uint8_t fill) const {
    if (depth_ == ColourDepth::Monochrome && monochromeLook(fill).reverse) {
        return kNormalAttribute;
    }
    return fill;
}

void Presenter::appendColour(std::string& sgr, int pcColour, bool background) const {
    if (!sgr.empty()) {
        sgr += ';';
    }
    if (depth_ == ColourDepth::Palette256) {
        sgr += background ? "48;5;" : "38;5;";
        appendDecimal(sgr, paletteEntryOf(pcColour));
        return;
    }
    if (depth_ == ColourDepth::TrueColour) {
        const Rgb rgb = vgaColour(pcColour);
        sgr += background ? "48;2;" : "38;2;";
        appendDecimal(sgr, rgb.red);
        sgr += ';';
        appendDecimal(sgr, rgb.green);
        sgr += ';';
        appendDecimal(sgr, rgb.blue);
        return;
    }
    const int ansi = ansiColour(pcColour);
    // Foreground 4 gives 34 and foreground 12 gives 90 - 8 + 12 = 94; background 4 gives 44.
    appendDecimal(sgr, (background ? 40 : ansi < 8 ? 30 : 90 - 8) + ansi);
}

void Presenter::appendMonochrome(std::string& sgr, std::uint8_t attribute) const {
    const MonochromeLook look = monochromeLook(attribute);
    // Replaces whatever sgr held: the leading 0 clears the old look, so only what is on needs
    // naming.
    sgr = "0";
    sgr += look.bold ? ";1" : "";
    sgr += look.underline ? ";4" : "";
    sgr += blinks(attribute) ? ";5" : "";
    sgr += look.reverse ? ";7" : "";
}

void Presenter::setBackground(std::uint8_t attribute) {
    if (depth_ == ColourDepth::Monochrome) {
        // Erased cells show no attribute but reverse video, which is never erased with.
        if (attribute_ == kUnknown ||
            monochromeLook(static_cast<std::uint8_t>(attribute_)).reverse) {
            setAttribute(attribute);
        }
        return;
    }
    if (attribute_ != kUnknown &&
        backgroundOf(static_cast<std::uint8_t>(attribute_)) == backgroundOf(attribute)) {
        return;
    }
    if (attribute_ != kUnknown) {  // keep the foreground and blink: blanks show neither
        // With 0x1E set and 0x47 asked for, this gives 0x0E | 0x40 = 0x4E, so setAttribute sends
        // the background alone.
        attribute = static_cast<std::uint8_t>((attribute_ & 0x8F) | (attribute & 0x70));
    }
    setAttribute(attribute);
}

void Presenter::setAttribute(std::uint8_t attribute) {
    if (attribute_ == attribute) {
        return;
    }
    wrapPending_ = false;  // not every terminal keeps a wrap waiting across SGR
    std::string sgr;
    const bool fresh = attribute_ == kUnknown;
    // Meaningless while attribute_ is unknown, so each use below is guarded by fresh.
    const auto old = static_cast<std::uint8_t>(attribute_);
    if (depth_ == ColourDepth::Monochrome) {
        if (!fresh && monochromeLook(old) == monochromeLook(attribute) &&
            blinks(old) == blinks(attribute)) {
            // Nothing is sent, as from 0x07 to 0x02, which look alike here, but later comparisons
            // need the new value.
            attribute_ = attribute;
            return;
        }
        appendMonochrome(sgr, attribute);
        out_ += "\x1B[";
        out_ += sgr;
        out_ += 'm';
        attribute_ = attribute;
        return;
    }
    if (fresh) {
        sgr = "0";
    }
    if (fresh || foregroundOf(old) != foregroundOf(attribute)) {
        if (!fresh && !sequences_.brightColours && depth_ == ColourDepth::Sixteen &&
            ansiColour(foregroundOf(old)) >= 8 && ansiColour(foregroundOf(attribute)) < 8) {
            sgr = "22";  // where the bright colour also set intensity, which SGR 30-37 keep
        }
        appendColour(sgr, foregroundOf(attribute), false);
    }
    if (fresh || backgroundOf(old) != backgroundOf(attribute)) {
        appendColour(sgr, backgroundOf(attribute), true);
    }
    // After the reset blink is already off, so a fresh start names it only to turn it on.
    if (fresh ? blinks(attribute) : blinks(old) != blinks(attribute)) {
        sgr += sgr.empty() ? "" : ";";
        sgr += blinks(attribute) ? "5" : "25";
    }
    // sgr is not empty here: the attributes differ, so the foreground, background or blink put
    // something in it. An empty one would reset every attribute.
    out_ += "\x1B[";
    out_ += sgr;
    out_ += 'm';
    attribute_ = attribute;
}

}  // namespace selfdoc
