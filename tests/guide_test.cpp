// The built-in guide: it packs, its ten sections are reachable with F1 to F10 in order, and
// it stays within the screen and its default colour.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pack/document_summary.h"
#include "pack/image_builder.h"
#include "pack/text_conversion.h"

namespace selfdoc {
namespace {

using Bytes = std::vector<std::uint8_t>;

class Guide : public testing::Test {
  protected:
    void SetUp() override {
        std::ifstream file(std::string(SELFDOC_SOURCE_DIR) + "/docs/guide.txt", std::ios::binary);
        const Bytes raw((std::istreambuf_iterator<char>(file)), {});
        ASSERT_FALSE(raw.empty());
        auto stored = convertText(raw, {});
        ASSERT_TRUE(std::holds_alternative<Bytes>(stored)) << std::get<PackError>(stored).message;
        text_ = std::get<Bytes>(stored);
        for (std::size_t start = 0; start < text_.size();) {
            std::size_t end = start;
            while (text_[end] != 0x0D) {
                ++end;
            }
            lines_.emplace_back(text_.begin() + static_cast<std::ptrdiff_t>(start),
                                text_.begin() + static_cast<std::ptrdiff_t>(end));
            start = end + 2;
        }
    }

    static DocumentSummary summaryOf(const std::string& line) {
        const std::string stored = line + "\r\n";
        return summarizeDocument(Bytes(stored.begin(), stored.end()));
    }

    Bytes text_;
    std::vector<std::string> lines_;
};

TEST_F(Guide, FitsTheLimitsAndTheScreen) {
    EXPECT_TRUE(std::holds_alternative<Bytes>(buildImage(text_)));
    const auto summary = summarizeDocument(text_);
    EXPECT_GE(summary.lines, 200u);
    EXPECT_LE(summary.widestLineColumns, 80u) << "line " << summary.widestLine;
}

TEST_F(Guide, EachSectionHeadingBeginsWithItsMarkerInKeyOrder) {
    const std::string order = "1234567890";
    std::string found;
    for (const auto& line : lines_) {
        const auto markers = summaryOf(line).markersPerKey;
        for (std::size_t key = 0; key < markers.size(); ++key) {
            for (std::size_t n = 0; n < markers[key]; ++n) {
                found += order[key];
                EXPECT_EQ(line.substr(0, 3), std::string("~#") + order[key]) << line;
            }
        }
    }
    EXPECT_EQ(found, order);
}

TEST_F(Guide, OpensWithAnIntroductionInTheDefaultColour) {
    ASSERT_FALSE(lines_.empty());
    EXPECT_NE(lines_.front().rfind("~#", 0), 0u) << "the first screen is no section";
    // A colour escape as the first bytes would colour the whole window at start-up.
    EXPECT_TRUE(summaryOf(lines_.front().substr(0, 3)).attributes.empty());
}

TEST_F(Guide, EveryColouredLineReturnsToTheDefaultColour) {
    for (const auto& line : lines_) {
        if (summaryOf(line).colourEscapes == 0) {
            continue;
        }
        const auto reset = line.rfind("~07");
        ASSERT_NE(reset, std::string::npos) << line;
        const std::string before = line.substr(0, reset);
        EXPECT_EQ(summaryOf(line.substr(reset + 3)).colourEscapes, 0u) << line;
        EXPECT_EQ(summaryOf(before + "~07").colourEscapes, summaryOf(before).colourEscapes + 1)
            << "the last ~07 is a literal: " << line;
        // Escapes after the 80th shown column are never read.
        EXPECT_LT(summaryOf(before).widestLineColumns, 80u) << line;
    }
}

// Each frame drawn with box lines (its lines start, after the indent, with a box-drawing
// glyph) is as wide on every line as its top edge, as shown: markup takes no column.
TEST_F(Guide, EveryFrameIsOneWidthOnEveryLine) {
    auto isFrameLine = [](const std::string& line) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) {
            return false;
        }
        const auto glyph = static_cast<std::uint8_t>(line[first]);
        return glyph >= 0xB3 && glyph <= 0xDA;
    };
    int frames = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!isFrameLine(lines_[i]) || (i > 0 && isFrameLine(lines_[i - 1]))) {
            continue;
        }
        ++frames;
        const auto width = summaryOf(lines_[i]).widestLineColumns;
        for (std::size_t j = i + 1; j < lines_.size() && isFrameLine(lines_[j]); ++j) {
            EXPECT_EQ(summaryOf(lines_[j]).widestLineColumns, width) << "line " << j + 1;
        }
    }
    EXPECT_GE(frames, 5);
}

}  // namespace
}  // namespace selfdoc
