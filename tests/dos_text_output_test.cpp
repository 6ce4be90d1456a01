/*
 * Checks the plain text that a document or an answer becomes on standard output. Stored text is
 * laid out as an image, writeDocumentText sends it through a DosTextWriter, and a fake DOS
 * collects the bytes and the size of each write. The writer buffers, so the collected bytes are
 * compared after writeDocumentText or finish has returned, and that return value also carries any
 * write failure.
 */
#include "dos/dos_text_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/document_image.h"

namespace selfdoc {
namespace {

// Standard output as DOS gives it: what was written, in what pieces, and answers to set.
struct FakeOutput : DosFileCalls {
    std::string written;
    std::vector<std::size_t> pieces;
    // The largest 16-bit count, so the min in write gives back the count asked for; a smaller
    // value makes a longer write fall short.
    DosAnswer answer{false, 0xFFFF};  // every byte written
    DosAnswer create(const std::uint8_t*) override { return {true, 2}; }
    DosAnswer openForWriting(const std::uint8_t*) override { return {true, 2}; }
    DosAnswer write(std::uint16_t handle, const std::uint8_t* data, std::uint16_t count) override {
        EXPECT_EQ(handle, kStandardOutput);
        // Records what was offered, even when the answer then accepts fewer bytes or fails.
        written.append(reinterpret_cast<const char*>(data), count);
        pieces.push_back(count);
        return answer.failed ? answer
                             : DosAnswer{false, std::min<std::uint16_t>(count, answer.value)};
    }
    DosAnswer close(std::uint16_t) override { return {}; }
};

std::vector<std::uint8_t> imageOf(const std::string& stored) {
    return layoutImage({reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()});
}

TEST(DosTextOutput, TheDocumentIsItsCodePage437GlyphsWithCrLfAndNoMarkup) {
    // A colour escape, a marker, a doubled tilde, a box-drawing byte and a control glyph.
    const auto image = imageOf("~1Ftitle~07\r\n\xC9\xCD\xBB ~~ ~#3x\x01\r\n\r\nend\r\n");
    FakeOutput dos;
    DosTextWriter out(dos, kStandardOutput);
    EXPECT_EQ(writeDocumentText(DocumentImage(image), out), FileError::None);
    // The escapes ~1F and ~07 and the marker ~#3 leave nothing behind, ~~ becomes one tilde, and
    // the byte 01 passes through as a glyph.
    EXPECT_EQ(dos.written, "title\r\n\xC9\xCD\xBB ~ x\x01\r\n\r\nend\r\n");
}

TEST(DosTextOutput, ALongTextGoesInBufferedPiecesAndAFullDiskIsSaid) {
    std::string stored;
    for (int line = 0; line < 100; ++line) {
        // 53 bytes a line with its CR LF, so 100 lines make 5300 bytes.
        stored += "a line of the document, long enough to fill buffers\r\n";
    }
    const auto image = imageOf(stored);
    FakeOutput dos;
    DosTextWriter out(dos, kStandardOutput);
    EXPECT_EQ(writeDocumentText(DocumentImage(image), out), FileError::None);
    EXPECT_EQ(dos.written, stored);
    EXPECT_GT(dos.pieces.size(), 1u);

    FakeOutput full;
    // A first piece of more than 100 bytes is cut short, which must stop the output there.
    full.answer.value = 100;
    DosTextWriter cut(full, kStandardOutput);
    EXPECT_EQ(writeDocumentText(DocumentImage(image), cut), FileError::NoSpace);
    EXPECT_EQ(full.pieces.size(), 1u) << "nothing is written after the first failure";

    FakeOutput failing;
    // DOS error 1D hex is a write fault.
    failing.answer = {true, 0x1D};
    DosTextWriter failed(failing, kStandardOutput);
    EXPECT_EQ(writeDocumentText(DocumentImage(image), failed), FileError::DeviceError);
}

TEST(DosTextOutput, AnAnswersUtf8GlyphsAreTheirBytesAndLfIsCrLf) {
    FakeOutput dos;
    DosTextWriter out(dos, kStandardOutput);
    // The three glyphs are U+2554, U+263A and U+00E9, which code page 437 holds at C9, 01 and 82.
    // The last piece has a line feed in its middle as well as at its end.
    for (const char* piece :
         {"shows \"", "\xE2\x95\x94", "\xE2\x98\xBA", "\xC3\xA9", "\"\n", "a\nb\n"}) {
        out.text(piece);
    }
    EXPECT_EQ(out.finish(), FileError::None);
    EXPECT_EQ(dos.written, "shows \"\xC9\x01\x82\"\r\na\r\nb\r\n");
}

}  // namespace
}  // namespace selfdoc
