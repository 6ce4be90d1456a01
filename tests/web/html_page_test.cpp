/*
 * Checks the browser page from its parts up to the written file. The base85 text is tested first,
 * against fixed examples and by reading it back, then the filling of the page template. The
 * fixture tests then pack a small document through runPacker into a temporary directory. The main
 * one undoes each layer of the page, from base85 through inflating to the module's starting
 * memory, and compares the result with a program packed from the same stub and document.
 */
#include "pack/html_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "image/region_image.h"
#include "image/stub_region.h"
#include "pack/program_writer.h"
#include "pack/stub_patcher.h"
#include "pack/targets.h"
#include "support/wasm_module.h"

namespace selfdoc {
namespace {

using test::Bytes;

// The reading page_boot.js does.
Bytes fromBase85(const std::string& text) {
    Bytes out;
    for (std::size_t at = 0; at < text.size(); at += 5) {
        std::uint64_t value = 0;
        for (std::size_t k = at; k < at + 5; ++k) {
            // A short last group is filled up with '~', the highest digit, 84. "Jl" has the digits
            // 32 and 66; filled up it gives 1711566374, whose top byte is 102, 'f'. Filled with
            // zero digits it would give 101.
            const int c = k < text.size() ? text[k] : '~';
            // The digits run from '(' with '<' and '>' left out, so characters above each of these
            // move down by one: ';' is 19, '=' is 20 and '?' is 21.
            value = value * 85 + static_cast<std::uint64_t>(c - '(' - (c > '<') - (c > '>'));
        }
        // A group of n digits holds n - 1 bytes, highest byte first. The loop above runs only
        // while at < text.size(), so the subtraction cannot wrap.
        for (std::size_t k = 0; k < std::min<std::size_t>(4, text.size() - at - 1); ++k) {
            out.push_back(static_cast<std::uint8_t>(value >> (24 - 8 * k)));
        }
    }
    return out;
}

// The page's reader of this text is page_boot.js; the browser tests run it on every page.
TEST(Base85, EncodesGroupsOfFourBytesInFiveDigits) {
    // A last group of n bytes takes n + 1 digits: one byte gives two, three bytes give four.
    const struct {
        Bytes in;
        std::string out;
    } cases[] = {
        {{}, ""},
        {{0, 0, 0, 0}, "((((("},
        {{0xFF, 0xFF, 0xFF, 0xFF}, "|A`4("},
        {{'f'}, "Jl"},
        {{'f', 'o'}, "JxI"},
        {{'f', 'o', 'o'}, "JxM\\"},
        {{'f', 'o', 'o', 'b'}, "JxM]|"},
        {{'f', 'o', 'o', 'b', 'a'}, "JxM]|I6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base85(c.in), c.out);
    }
}

// The digits are the 85 characters '(' to '~' but '<' and '>', each used, and the text reads
// back as the bytes at every length of a last group.
TEST(Base85, UsesEveryDigitButMarkupAndReadsBack) {
    // The fixed seed gives the same bytes on every run, so the check below that each digit turns
    // up cannot pass on one run and fail on the next.
    std::mt19937 random(85);
    Bytes bytes(4000);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    const std::string text = base85(bytes);
    std::string used;
    // Going through the printable characters in order makes `used` sorted, to match the literal. A
    // character outside this range would be missed here and is caught by find_first_not_of below.
    for (char c = ' '; c <= '~'; ++c) {
        if (text.find(c) != std::string::npos) {
            used += c;
        }
    }
    EXPECT_EQ(
        used,
        "()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~");
    EXPECT_EQ(text.find_first_not_of(used), std::string::npos);
    // Sizes 0 to 11 give last groups of every length behind none, one and two whole groups.
    for (std::size_t size = 0; size < 12; ++size) {
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(fromBase85(base85(part)), part) << size;
    }
}

TitleText titleOf(std::string_view text) {
    TitleText title{};
    title.fill(' ');
    title[0] = title[79] = 0;
    // The text starts at byte 10, so it may have at most 69 bytes to stay clear of the zero at
    // byte 79. The spaces around it must not reach the page's title.
    std::copy(text.begin(), text.end(), title.begin() + 10);
    return title;
}

TEST(MakeHtmlPage, FillsTitleAsHtmlAndModuleAsBase85) {
    const struct {
        std::string title;  // stored bytes, code page 437
        std::string html;
    } cases[] = {
        {"Plain", "Plain"},
        {"<a & \"b\">", "&lt;a &amp; &quot;b&quot;&gt;"},
        {"\xC9\xCD\xBB \x01 caf\x82",
         "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xE2\x98\xBA caf\xC3\xA9"},
        {"", ""},
        // A title that reads like a placeholder is only text.
        {"@@SELFDOC_WASM@@", "@@SELFDOC_WASM@@"},
    };
    for (const auto& c : cases) {
        const auto page = makeHtmlPage("<title>@@SELFDOC_TITLE@@</title>[@@SELFDOC_WASM@@]",
                                       Bytes{1, 2, 3}, titleOf(c.title));
        ASSERT_TRUE(std::holds_alternative<Bytes>(page)) << c.title;
        const auto& bytes = std::get<Bytes>(page);
        // The bytes 1, 2, 3 are a short group, hence the four digits "(EWH".
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<title>" + c.html + "</title>[(EWH]");
    }
}

TEST(MakeHtmlPage, RefusesATemplateWithoutEachPlaceholderExactlyOnce) {
    // In order: no title, no module, the module twice, the title twice, and neither.
    for (const char* pageTemplate : {"@@SELFDOC_WASM@@", "@@SELFDOC_TITLE@@",
                                     "@@SELFDOC_TITLE@@ @@SELFDOC_WASM@@ @@SELFDOC_WASM@@",
                                     "@@SELFDOC_TITLE@@@@SELFDOC_TITLE@@ @@SELFDOC_WASM@@", ""}) {
        const auto page = makeHtmlPage(pageTemplate, Bytes{1}, titleOf("t"));
        EXPECT_TRUE(std::holds_alternative<PackError>(page)) << pageTemplate;
    }
}

// A stand-in for the viewer module: a module whose data holds some bytes, an empty region,
// more bytes.
Bytes fakeModule() {
    // Bytes on both sides of the region make sure that it is found by its marker and not by its
    // position, and that data behind it is compared too.
    Bytes data = {9, 8, 7};
    const Bytes region = test::emptyRegion();
    data.insert(data.end(), region.begin(), region.end());
    data.push_back(6);
    return test::wasmModule({{0, 1024, data}});
}

// The page's module as the browser's DecompressionStream("deflate") reads it: zlib's own
// inflater, which checks the stream's checksum and that nothing follows it.
Bytes inflated(const Bytes& deflated) {
    z_stream stream{};
    EXPECT_EQ(inflateInit(&stream), Z_OK);
    // The whole output has to fit in these 4 MiB: with Z_FINISH, inflate reports Z_STREAM_END only
    // if it gets to the end in this one call.
    Bytes out(4 << 20);
    // zlib declares its input pointer without const by default, but inflate does not write through
    // it.
    stream.next_in = const_cast<Bytef*>(deflated.data());
    stream.avail_in = static_cast<uInt>(deflated.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the deflated module";
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return out;
}

Bytes readAll(const std::filesystem::path& path) {
    // A file that cannot be opened reads as no bytes, so the checks on the content fail.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A module's starting memory with its region's image unpacked as start-up unpacks it (the
// program's image is deflated, the page's is not), the region whole.
Bytes unpackedMemory(Bytes memory) {
    const auto at =
        std::search(memory.begin(), memory.end(), kRegionMagic.begin(), kRegionMagic.end());
    EXPECT_NE(at, memory.end());
    // The position is kept as an offset because resize may move the memory and leave `at`
    // dangling.
    const auto offset = static_cast<std::size_t>(at - memory.begin());
    // Memory that ends inside the region is filled up with zeros to the region's end; std::max
    // keeps longer memory from being cut.
    memory.resize(std::max(memory.size(), offset + kRegionSize), 0);
    EXPECT_TRUE(unpackRegionImage(memory.data() + offset));
    return memory;
}

class PackHtmlDocument : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name in the path keeps tests of this fixture that run side by side out of
        // each other's files.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("selfdoc-html-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before a packer reads it.
        std::ofstream(dir_ / "doc.txt") << "caf\xC3\xA9 ~1Fblue\n\tsecond\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    PackRequest request(const std::string& output) const {
        PackRequest r;
        r.documentPath = (dir_ / "doc.txt").string();
        r.outputPath = (dir_ / output).string();
        r.title = "A title";
        return r;
    }

    std::filesystem::path dir_;
};

// The module in the page, once inflated, starts with the memory of what the packer makes of
// the same stub as a program (once start-up has unpacked the image, the region holds the
// same), and carries only the used region.
TEST_F(PackHtmlDocument, ThePagesModuleIsTheProgramThePackerWritesOfTheSameStubSized) {
    const Bytes stub = fakeModule();
    std::ostringstream errors;
    std::ostringstream out;
    ASSERT_EQ(runPacker(request("program"), programWriter(Target{"module", stub, patchStub}), out,
                        errors),
              kExitPacked)
        << errors.str();
    ASSERT_EQ(runPacker(request("page.html"),
                        pageWriter("<title>@@SELFDOC_TITLE@@</title>"
                                   "<script>@@SELFDOC_WASM@@</script>",
                                   stub),
                        out, errors),
              kExitPacked)
        << errors.str();
    const Bytes page = readAll(dir_ / "page.html");
    const std::string text(page.begin(), page.end());
    // With the template's own text known, what lies between head and tail is exactly the base85
    // text.
    const std::string head = "<title>A title</title><script>", tail = "</script>";
    ASSERT_TRUE(text.starts_with(head) && text.ends_with(tail)) << text.substr(0, 80);
    const Bytes deflated =
        fromBase85(text.substr(head.size(), text.size() - head.size() - tail.size()));
    const Bytes module = inflated(deflated);
    EXPECT_LT(deflated.size(), module.size());
    const Bytes program = readAll(dir_ / "program");
    EXPECT_EQ(unpackedMemory(test::startingMemory(module)),
              unpackedMemory(test::startingMemory(program)));
    // The module must be more than kMaxImageSize - 200 bytes shorter than the program, which a
    // module carrying the whole region could not be.
    EXPECT_LT(module.size() + kMaxImageSize - 200, program.size());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "page.html.selfdoc-pack.tmp"));
    const auto perms = std::filesystem::status(dir_ / "page.html").permissions();
    EXPECT_EQ(perms & std::filesystem::perms::owner_exec, std::filesystem::perms::none);
}

TEST_F(PackHtmlDocument, APageIsReadableAndWritableLessTheUmask) {
    const Bytes stub = fakeModule();
    // The umask belongs to the whole process, so it is put back right after the packer ran and
    // before an ASSERT can leave the test. With 027 a mode of 0666 becomes 0640.
    const mode_t saved = ::umask(027);
    std::ostringstream out, errors;
    const int status = runPacker(
        request("page.html"), pageWriter("@@SELFDOC_TITLE@@@@SELFDOC_WASM@@", stub), out, errors);
    ::umask(saved);
    ASSERT_EQ(status, kExitPacked) << errors.str();
    struct stat page {};
    ASSERT_EQ(::stat((dir_ / "page.html").c_str(), &page), 0);
    EXPECT_EQ(page.st_mode & 07777, 0640u);
}

TEST_F(PackHtmlDocument, RefusesWhatThePackerRefusesAndWritesNothing) {
    const Bytes goodStub = fakeModule();
    const Bytes noRegion = {1, 2, 3};
    const struct {
        const char* what;
        std::string document;  // empty: the fixture's document
        std::string title;
        Bytes stub;
        std::string expected;  // in the message
    } cases[] = {
        {"missing document", "missing.txt", "t", goodStub, "missing.txt"},
        {"title too long", "", std::string(79, 'x'), goodStub, "--title"},
        {"stub without a region", "", "t", noRegion, "built-in browser viewer"},
    };
    for (const auto& c : cases) {
        PackRequest r = request("out.html");
        // The names are joined to the fixture's directory, where no missing.txt was made.
        if (!c.document.empty()) {
            r.documentPath = (dir_ / c.document).string();
        }
        r.title = c.title;
        std::ostringstream errors;
        std::ostringstream out;
        EXPECT_EQ(
            runPacker(r, pageWriter("@@SELFDOC_TITLE@@@@SELFDOC_WASM@@", c.stub), out, errors),
            kExitRejected)
            << c.what;
        // Each message has to name its cause: the file, the option or the viewer.
        EXPECT_NE(errors.str().find(c.expected), std::string::npos)
            << c.what << ": " << errors.str();
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out.html")) << c.what;
    }
}

}  // namespace
}  // namespace selfdoc
