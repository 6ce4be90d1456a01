// selfdoc-pack run as a program: what it writes, what it says and what it leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "image/document_image.h"
#include "image/region_image.h"
#include "image/stub_region.h"
#include "pack/image_builder.h"
#include "pack/image_packing.h"
#include "pack/packer.h"
#include "pack/stub_patcher.h"
#include "pack/title_text.h"

namespace selfdoc {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps CR, LF and NUL bytes as they are. A file that cannot be opened reads as empty
// without any failure here; pack() relies on that when standard output went elsewhere and its own
// .out file was never made.
Bytes readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::string readText(const fs::path& path) {
    const auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

// The length comes from the view, so content with NUL bytes is written whole. A literal with NULs
// must reach this as a std::string of explicit length, because a view made from a plain literal
// ends at the first NUL. An existing file is truncated first.
void writeBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Wraps an argument in single quotes for the shell. A quote inside closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'. An empty argument becomes '', so it
// still reaches the packer as an argument, which the cases with an empty file name need.
std::string quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// The mask can be read only by setting another one, so it is zero for a moment and then put back.
// It belongs to the whole process: a file created by another thread in between would get its full
// mode.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The result of one run of the command. `status` is the exit status, or -1 when the shell did not
// exit normally; `out` is empty when the run sent its standard output somewhere else.
struct PackRun {
    int status;
    std::string out;
    std::string err;
};

// Gives each test a new, empty folder and removes it with its contents afterwards. Tests fill the
// folder with writeBytes, run the command through pack() and then compare the folder, the messages
// and the written bytes.
class PackCommand : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a string it may change. The finished
        // name is unique, and the names of the capture files beside the folder are derived from
        // it.
        std::string name = (fs::temp_directory_path() / "selfdoc-pack-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path at(const std::string& name) const { return dir_ / name; }

    // Runs selfdoc-pack in the test's folder, its own output kept outside it.
    // `umask`, when given, is set for the run (octal, as the shell takes it); standard input
    // is `input`.
    // `output`, when given, is where standard output goes instead of being read back.
    PackRun pack(const std::vector<std::string>& args, const std::string& umask = "",
                 const std::string& input = "", const std::string& output = "") {
        // Builds one shell line, such as cd 'DIR' && umask 077 && 'PACKER' '-o' 'prog' 'doc.txt',
        // followed by the redirections. Running inside the folder lets tests use bare file names,
        // which the messages then repeat without a path that differs from run to run. The umask is
        // set in the shell, so the test process keeps its own.
        std::string command = "cd " + quoted(dir_.string()) + " && ";
        if (!umask.empty()) {
            command += "umask " + umask + " && ";
        }
        command += quoted(SELFDOC_PACK_PATH);
        for (const auto& arg : args) {
            command += " " + quoted(arg);
        }
        // These three lie beside the folder, not in it, so filesInFolder() sees just what the test
        // and the packer put there.
        const fs::path out = dir_.string() + ".out", err = dir_.string() + ".err",
                       in = dir_.string() + ".in";
        // Written even when `input` is empty: the packer then finds an end of file at once,
        // instead of waiting on the terminal the tests were started from.
        writeBytes(in, input);
        command += " >" + quoted(output.empty() ? out.string() : output) + " 2>" +
                   quoted(err.string()) + " <" + quoted(in.string());
        const int status = std::system(command.c_str());
        // The shell passes on the exit status of the last command it ran, which is the packer's
        // when the cd and the umask worked. The files are read here because they are removed
        // below.
        PackRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(out), readText(err)};
        fs::remove(out);
        fs::remove(err);
        fs::remove(in);
        return run;
    }

    // Lists the folder's direct entries, hidden ones included, so a forgotten temporary file shows
    // up whatever its name. It does not descend into subfolders, and a symbolic link appears under
    // its own name even when it leads nowhere.
    std::set<std::string> filesInFolder() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // The program must be the stub up to its region's header, then exactly `title` and the
    // image of `document` packed: nothing of the region's unused capacity is stored.
    void expectPacked(const fs::path& program, std::string_view document,
                      const ConversionOptions& options, const TitleText& title) {
        struct stat status {};
        ASSERT_EQ(::stat(program.c_str(), &status), 0);
        // With a umask of 022 this expects 0755. The mask is the test process's, which the shell
        // inherits, so a caller must have run pack() without a `umask` argument. The 07777 keeps
        // the set-id and sticky bits in the comparison.
        EXPECT_EQ(status.st_mode & 07777, 0777u & ~currentUmask());

        const Bytes packed = readBytes(program);
        const Bytes stub = readBytes(SELFDOC_STUB_PATH);
        const auto located = locateRegionHeader(stub);
        ASSERT_TRUE(std::holds_alternative<std::size_t>(located));
        // The offset of the first byte after the region's header. The header itself lies before it
        // and is therefore compared with the stub's below, while what follows is compared with the
        // title and the packed image.
        const std::size_t contents = std::get<std::size_t>(located) + kRegionHeaderSize;

        PackRequest request;
        request.title = "Title";
        request.conversion = options;
        // The expected image is made by calling the packer's own functions in this process, so
        // this checks that the command stores what they produce. The title in the request plays no
        // part in the comparison: the title bytes come from the `title` argument.
        const auto prepared = prepareDocument(request, Bytes(document.begin(), document.end()));
        ASSERT_TRUE(std::holds_alternative<PreparedDocument>(prepared));
        const auto& imageBytes = std::get<PreparedDocument>(prepared).image;
        const Bytes stored = packedRegionImage(imageBytes);
        // Must hold before the comparisons below, which take the program's length for granted. It
        // also proves that nothing follows the packed image. A failed ASSERT leaves just this
        // helper; the calling test carries on.
        ASSERT_EQ(packed.size(), contents + kTitleLength + stored.size());
        Bytes expectedRegion(title.begin(), title.end());
        expectedRegion.insert(expectedRegion.end(), stored.begin(), stored.end());
        EXPECT_TRUE(std::equal(expectedRegion.begin(), expectedRegion.end(),
                               packed.begin() + static_cast<std::ptrdiff_t>(contents)));
        // Before the region the program is the stub but for the ELF headers' sizes.
        std::size_t differing = 0;
        // Counts the bytes that differ from the stub instead of naming them, so up to 20 changed
        // bytes pass wherever they are. The last check then requires everything from offset 4096
        // up to the region's contents to be equal, which confines the changes to the first 4096
        // bytes.
        for (std::size_t at = 0; at < contents; ++at) {
            differing += packed[at] != stub[at] ? 1 : 0;
        }
        EXPECT_LE(differing, 20u);
        EXPECT_TRUE(std::equal(packed.begin() + 4096,
                               packed.begin() + static_cast<std::ptrdiff_t>(contents),
                               stub.begin() + 4096));
    }

    fs::path dir_;
};

// The stored title and text of a packed program.
struct PackedContents {
    Bytes title;
    Bytes text;
};

// Reads a packed program back without running it. A file without a region header, or one whose
// image does not unpack, gives an empty title and text, so the caller's comparison fails with
// readable output instead of reading past the end.
PackedContents packedContents(const Bytes& program) {
    const auto located = locateRegionHeader(program);
    if (!std::holds_alternative<std::size_t>(located)) {
        return {};
    }
    // The file holds the region's used bytes; the rest is zero, as the loader leaves it.
    // Then the image is unpacked as start-up unpacks it.
    Bytes region(program.begin() + static_cast<std::ptrdiff_t>(std::get<std::size_t>(located)),
                 program.end());
    // Unpacking works in place on the region's memory, so the vector must first have the full
    // capacity and not just the stored bytes.
    region.resize(kRegionSize, 0);
    if (!unpackRegionImage(region.data())) {
        return {};
    }
    // Title and text are copied into vectors before `region` goes away, so the result does not
    // depend on this function's local memory.
    const auto [title, image] = storedDocument(region.data());
    const auto text = image.documentText();
    return {Bytes(title, title + kTitleLength), Bytes(text.begin(), text.end())};
}

Bytes bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

TEST_F(PackCommand, PacksAUtf8Document) {
    // Three lines with different needs: box characters ended by LF, a line with U+263A ended by CR
    // LF, and a line that sets colour ~1F, holds a tab and never restores the colour. The last one
    // is what the warning at 3:1 is about.
    const std::string document =
        "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n\xE2\x95\x91\xE2\x98\xBA"
        "\xE2\x95\x91\r\n~1Fcolour\ttab\n";
    writeBytes(at("box.txt"), document);
    const auto run = pack({"--title", "Box \xE2\x98\xBA", "-o", "box", "box.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Warnings come with every pack, not only with --check.
    EXPECT_EQ(run.err,
              "box.txt:3:1: warning: colour ~1F is still in force at the end of the document; "
              "end it with ~07\n");
    const auto title = std::get<TitleText>(makeTitleText("Box \xE2\x98\xBA", {}));
    expectPacked(at("box"), document, {Encoding::Utf8, false}, title);
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"box", "box.txt"}));
}

TEST_F(PackCommand, PacksACp437DocumentTitledWithItsFileName) {
    // Code page 437 bytes, among them 0x01, which stands for a glyph here, and 0x09, which
    // --keep-tabs leaves as a tab. The last line has no line end. Without --title the expected
    // title is made from the document's name, old.doc, and not from the output's.
    const std::string document = "\xC9\xCD\xBB\r\n\xBA\x01\x09\xBA\n\xC8\xCD\xBC";
    writeBytes(at("old.doc"), document);
    const auto run = pack({"--encoding", "cp437", "--keep-tabs", "-o", "old", "old.doc"});
    EXPECT_EQ(run.status, 0) << run.err;
    expectPacked(at("old"), document, {Encoding::Cp437, true}, titleFromFileName("old.doc"));
}

TEST_F(PackCommand, ReplacesAnExistingOutput) {
    writeBytes(at("a.txt"), "new\n");
    writeBytes(at("a"), "old program");
    // The old output is shorter than a program and no program itself. The comparison of the whole
    // file shows that it was replaced, neither appended to nor partly overwritten.
    EXPECT_EQ(pack({"-o", "a", "a.txt"}).status, 0);
    expectPacked(at("a"), "new\n", {}, titleFromFileName("a.txt"));
}

// What the packer says on standard output is its answer: when it cannot be written, the
// command fails and says why.
TEST_F(PackCommand, AnAnswerThatCannotBeWrittenFails) {
    writeBytes(at("doc.txt"), "one line\n");
    // Three commands whose result is text on standard output. On /dev/full each write fails for
    // lack of space, but buffered output may notice that only when it is flushed, so a packer that
    // did not check the end of its output would return 0.
    const std::vector<std::string> commands[] = {
        {"--help"}, {"--list-targets"}, {"--check", "doc.txt"}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front());
        const PackRun run = pack(args, "", "", "/dev/full");
        EXPECT_EQ(run.status, 1);
        // The reason, where the stream kept it: errno may have moved on since the write.
        EXPECT_EQ(run.err.substr(0, 52), "selfdoc-pack: error: cannot write to standard output");
    }
}

// A written output that standard output cannot take is named by the option that asked for it.
TEST_F(PackCommand, AFullStandardOutputIsNamedByItsOption) {
    writeBytes(at("doc.txt"), "one line\n");
    // Here the whole message is fixed, the system's reason included. It begins with the option as
    // the user gave it, so somebody who asked for a program and somebody who asked for a picture
    // each see which output failed.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"-o", "-", "doc.txt"}, "selfdoc-pack: error: -o -: cannot write: "},
        {{"--svg", "-", "doc.txt"}, "selfdoc-pack: error: --svg -: cannot write: "},
    };
    for (const auto& [args, said] : cases) {
        SCOPED_TRACE(args.front());
        const PackRun run = pack(args, "", "", "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, said + "No space left on device\n");
    }
}

// An output folder that is there but cannot be reached says why, not that it is missing.
TEST_F(PackCommand, AnOutputFolderThatCannotBeReachedSaysWhy) {
    writeBytes(at("doc.txt"), "one line\n");
    // Two links that point at each other: looking up loop-a leads to loop-b and back until the
    // system gives up. The targets are relative, so they are looked up in the folder that holds
    // the links.
    fs::create_directory_symlink("loop-b", at("loop-a"));
    fs::create_directory_symlink("loop-a", at("loop-b"));
    // Three reasons why the folder part of the name cannot be used: a loop of links, a regular
    // file in the folder's place, and nothing there. Each needs its own wording, because "does not
    // exist" would be untrue for the first two.
    const std::pair<std::string, std::string> cases[] = {
        {"loop-a/out", "the folder loop-a: Too many levels of symbolic links"},
        {"doc.txt/out", "doc.txt is not a folder"},
        {"missing/out", "the folder missing does not exist"},
    };
    for (const auto& [output, why] : cases) {
        SCOPED_TRACE(output);
        const PackRun run = pack({"-o", output, "doc.txt"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, output + ": error: cannot write: " + why + "\n");
    }
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"doc.txt", "loop-a", "loop-b"}));
}

TEST_F(PackCommand, CheckPrintsASummaryAndWritesNothing) {
    writeBytes(at("doc.txt"), "~#1Intro\n~1Fbody\n");
    const auto run = pack({"--check", "doc.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "doc.txt:2:1: warning: colour ~1F is still in force at the end of the document; "
              "end it with ~07\n"
              "doc.txt: a valid document\n"
              "lines:         2\n"
              "bytes:         19\n"
              "longest line:  8 bytes (line 1)\n"
              "widest line:   5 columns (line 1)\n"
              "markers:       F1:1 F2:0 F3:0 F4:0 F5:0 F6:0 F7:0 F8:0 F9:0 F10:0\n"
              "marker lines:  F1 line 1\n"
              "colour escapes: 1, attributes 1F\n");
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"doc.txt"}));
}

// One command line that must fail. The expected text is compared whole, so an extra line on
// standard error fails the case too. Status 1 goes with a document, title or file that cannot be
// used, status 2 with a command line that makes no sense.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
};

// Cases print as their names, in test output and test lists.
void PrintTo(const RefusalCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

// PackCommand already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PackRefusal : public PackCommand, public testing::WithParamInterface<RefusalCase> {};

// Every case runs in a folder holding good.txt, bad.txt, a directory sub/ and an old
// program kept.bin; afterwards exactly those must be there, kept.bin unchanged.
TEST_P(PackRefusal, SaysWhatIsWrongAndLeavesNoOutput) {
    const auto& c = GetParam();
    writeBytes(at("good.txt"), "fine\n");
    writeBytes(at("bad.txt"), "line one\nline\rtwo\n");
    writeBytes(at("kept.bin"), "old program");
    fs::create_directory(at("sub"));

    const auto run = pack(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    // An `out` left by a refused run, or a temporary file of any name, would make this set differ.
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"good.txt", "bad.txt", "kept.bin", "sub"}));
    // filesInFolder() does not look inside sub, so the case that names it as the output needs this
    // check of its own.
    EXPECT_TRUE(fs::is_empty(at("sub")));
    EXPECT_EQ(readText(at("kept.bin")), "old program");
}

// Ends the message of the refusals with status 2 and is absent from those with status 1: a pointer
// to --help does not help with a missing file or a faulty document.
const std::string kUsageHint = "Run with --help for more information.\n";

// The table separates faults in files (status 1) from faults in the command line (status 2). Some
// numbers: in bad.txt the second line is "line", CR, "two", so the CR is character 5 and the place
// is 2:5; a title of 79 characters is one over the limit of 78. The name out.EXE shows that
// endings are recognised in capitals as well, and kept.bin as the output of a bad document shows
// that a failed pack does not touch an older file.
INSTANTIATE_TEST_SUITE_P(
    Table, PackRefusal,
    testing::Values(
        RefusalCase{"MissingDocument",
                    {"-o", "out", "missing.txt"},
                    1,
                    "missing.txt: error: cannot read: No such file or directory\n"},
        RefusalCase{"DocumentIsADirectory",
                    {"-o", "out", "sub"},
                    1,
                    "sub: error: cannot read: it is a directory, not a document\n"},
        RefusalCase{"OutputFolderMissing",
                    {"-o", "nowhere/out", "good.txt"},
                    1,
                    "nowhere/out: error: cannot write: the folder nowhere does not exist\n"},
        RefusalCase{"OutputIsADirectory",
                    {"-o", "sub", "good.txt"},
                    1,
                    "sub: error: cannot write: it is a directory\n"},
        RefusalCase{"InvalidDocumentKeepsTheOldOutput",
                    {"-o", "kept.bin", "bad.txt"},
                    1,
                    "bad.txt:2:5: error: CR (0x0D) not followed by LF; a line must end "
                    "with LF or CR LF\n"},
        RefusalCase{"CheckOfAnInvalidDocument",
                    {"--check", "bad.txt"},
                    1,
                    "bad.txt:2:5: error: CR (0x0D) not followed by LF; a line must end "
                    "with LF or CR LF\n"},
        RefusalCase{"TitleTooLong",
                    {"--title", std::string(79, 'T'), "-o", "out", "good.txt"},
                    1,
                    "selfdoc-pack: error: --title \"" + std::string(79, 'T') +
                        "\": title too long: 79 characters, the limit is 78 characters\n"},
        RefusalCase{"NoOutputGiven",
                    {"good.txt"},
                    2,
                    "selfdoc-pack: error: -o OUTPUT is required (or --check to only validate, "
                    "--view to look)\n" +
                        kUsageHint},
        RefusalCase{
            "OutputNameEmpty",
            {"-o", "", "good.txt"},
            2,
            "selfdoc-pack: error: -o: the name of the file to write is empty\n" + kUsageHint},
        RefusalCase{
            "PictureNameEmpty",
            {"--svg", "", "good.txt"},
            2,
            "selfdoc-pack: error: --svg: the name of the file to write is empty\n" + kUsageHint},
        RefusalCase{"NoDocumentGiven",
                    {"-o", "out"},
                    2,
                    "selfdoc-pack: error: DOCUMENT is required\n" + kUsageHint},
        RefusalCase{"UnknownEncoding",
                    {"--encoding", "klingon", "-o", "out", "good.txt"},
                    2,
                    "selfdoc-pack: error: --encoding: klingon is no character set that the C "
                    "library's iconv knows\n" +
                        kUsageHint},
        RefusalCase{"CheckWithOutput",
                    {"--check", "-o", "out", "good.txt"},
                    2,
                    "selfdoc-pack: error: --output excludes --check\n" + kUsageHint},
        RefusalCase{"ViewWithOutput",
                    {"--view", "-o", "out", "good.txt"},
                    2,
                    "selfdoc-pack: error: --output excludes --view\n" + kUsageHint},
        RefusalCase{"ViewOfAnInvalidDocument",
                    {"--view", "bad.txt"},
                    1,
                    "bad.txt:2:5: error: CR (0x0D) not followed by LF; a line must end "
                    "with LF or CR LF\n"},
        RefusalCase{"ExeNameForLinux",
                    {"--target", "linux-x86_64", "-o", "out.exe", "good.txt"},
                    2,
                    "selfdoc-pack: error: -o out.exe names a Windows program, but --target "
                    "linux-x86_64 is not Windows\n" +
                        kUsageHint},
        RefusalCase{"SvgNameForAPage",
                    {"--html", "-o", "out.svg", "good.txt"},
                    2,
                    "selfdoc-pack: error: -o out.svg names a picture, but --html writes a page\n" +
                        kUsageHint},
        RefusalCase{"ExeNameForAPage",
                    {"--html", "-o", "out.EXE", "good.txt"},
                    2,
                    "selfdoc-pack: error: -o out.EXE names a program, but --html writes a page\n" +
                        kUsageHint},
        RefusalCase{"HtmlNameForATarget",
                    {"--target", "linux-x86_64", "-o", "out.html", "good.txt"},
                    2,
                    "selfdoc-pack: error: -o out.html names a page, but --target names a "
                    "program's system\n" +
                        kUsageHint},
        RefusalCase{"TargetWithHtml",
                    {"--html", "--target", "linux-x86_64", "-o", "out", "good.txt"},
                    2,
                    "selfdoc-pack: error: --html excludes --target\n" + kUsageHint},
        RefusalCase{
            "UnknownOption",
            {"--fast", "-o", "out", "good.txt"},
            2,
            "selfdoc-pack: error: The following argument was not expected: --fast\n" + kUsageHint}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PackCommand, AHugeFileIsRefusedWithoutBeingRead) {
    // Sparse: 8 GiB on paper, nothing on disk. Reading it whole would take far too long.
    { std::ofstream(at("huge.txt")); }
    // The stream above is closed at the end of its block, then the file is lengthened without
    // writing data. 8 shifted left by 30 is 8589934592, the number in the message; the ull suffix
    // is needed because the result does not fit a 32-bit int.
    fs::resize_file(at("huge.txt"), 8ull << 30);
    const auto run = pack({"-o", "out", "huge.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "huge.txt: error: text too long: the file holds 8589934592 bytes, far over "
              "the limit of 65535 bytes of text\n");
    EXPECT_FALSE(fs::exists(at("out")));
}

TEST_F(PackCommand, ANamedPipeIsReadAsCatReadsIt) {
    // The writer comes late and writes in two pieces: the packer must wait for it and read
    // to the end, not take the pipe for an empty document.
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    // Writes from a second thread because pack() blocks this one until the command ends. The path
    // is copied into the lambda, so the thread does not depend on a temporary.
    std::thread writer([path = at("pipe")] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Bounds the wait for a reader. If the packer never opens the pipe, the loop ends after 10
        // seconds and the join below returns, instead of hanging the test run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int fd = -1;
        while (fd < 0 && std::chrono::steady_clock::now() < deadline) {
            fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);  // fails while nobody reads
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // With a reader present, F_SETFL with 0 makes the writes blocking again. The pause between
        // the two pieces gives the reader time to take the first and find the pipe empty but still
        // open, which is not the end of the document. The close is what ends it.
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, 0);
            EXPECT_EQ(::write(fd, "late\n", 5), 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_EQ(::write(fd, "writer\n", 7), 7);
            ::close(fd);
        }
    });
    const auto run = pack({"--check", "pipe"});
    // Join before the results are checked: destroying a thread that is still joinable ends the
    // whole test program.
    writer.join();
    EXPECT_EQ(run.status, 0) << run.err;
    // rfind with position 0 tests for a prefix. Two lines in the summary prove that both pieces
    // arrived, "late" as well as "writer".
    EXPECT_EQ(run.out.rfind("pipe: a valid document\nlines:         2\n", 0), 0u) << run.out;
}

TEST_F(PackCommand, OutputOntoANamedPipeIsRefusedAndThePipeKept) {
    writeBytes(at("doc.txt"), "text\n");
    ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
    // Nobody reads this pipe, so a packer that simply opened it for writing would block here. It
    // has to look at what the name stands for before opening it.
    const auto run = pack({"-o", "pipe", "doc.txt"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "pipe: error: cannot write: it exists and is not a regular file\n");
    struct stat status {};
    // lstat examines the entry itself. A pipe that had been replaced by a regular file through a
    // rename would be caught by S_ISFIFO.
    ASSERT_EQ(::lstat(at("pipe").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"doc.txt", "pipe"}));
}

TEST_F(PackCommand, OutputThatIsTheDocumentIsRefusedThroughLinks) {
    const std::string document = "my notes\n";
    writeBytes(at("notes.txt"), document);
    // The hard link is a second name for the same file and the symbolic link leads to it, so
    // comparing the names as text would miss both. ./notes.txt is the same path written
    // differently.
    fs::create_hard_link(at("notes.txt"), at("hard.txt"));
    fs::create_symlink("notes.txt", at("soft.txt"));
    for (const char* output : {"notes.txt", "./notes.txt", "hard.txt", "soft.txt"}) {
        SCOPED_TRACE(output);
        const auto run = pack({"-o", output, "notes.txt"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  std::string(output) + ": error: cannot write: it is the document being packed\n");
        // Checked after each refusal, as an output opened for writing too early would already have
        // emptied the document.
        EXPECT_EQ(readText(at("notes.txt")), document);
    }
    // The other way round: the document read through a link, the output its file.
    EXPECT_EQ(pack({"-o", "notes.txt", "soft.txt"}).status, 1);
    EXPECT_EQ(readText(at("notes.txt")), document);
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"notes.txt", "hard.txt", "soft.txt"}));
}

TEST_F(PackCommand, OutputNamesUpToTheFileSystemsLimitAreWritten) {
    writeBytes(at("doc.txt"), "text\n");
    // 255 bytes is the usual limit for one file name on Linux. A temporary name made by adding a
    // suffix to the output's name would not fit there, and with 248 it would fail as soon as the
    // suffix is longer than 7 bytes. Both lengths must work, since the user's name itself is
    // allowed.
    for (std::size_t length : {248u, 255u}) {
        const std::string name(length, 'n');
        const auto run = pack({"-o", name, "doc.txt"});
        EXPECT_EQ(run.status, 0) << length << ": " << run.err;
        EXPECT_TRUE(fs::is_regular_file(at(name))) << length;
        fs::remove(at(name));
    }
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"doc.txt"}));
}

TEST_F(PackCommand, TheProgramsModeIsAllLessTheUmask) {
    writeBytes(at("doc.txt"), "text\n");
    // The mask is text because it goes into the shell line; the mode is what remains of 0777. With
    // 027 that is 0750: the group loses write and others lose everything.
    for (const auto& [umask, mode] : {std::pair{"077", 0700u}, {"027", 0750u}, {"002", 0775u}}) {
        ASSERT_EQ(pack({"-o", "prog", "doc.txt"}, umask).status, 0);
        struct stat status {};
        ASSERT_EQ(::stat(at("prog").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << "umask " << umask;
        // Removed so that the next mask meets a new file and not the replacement of one that
        // already has a mode.
        fs::remove(at("prog"));
    }
}

// The cells an SVG of the screen shows: each rectangle's fill is the background of the cells
// it covers, each glyph of a text stands at the cell its x names.
class SvgCells {
  public:
    // One character cell as the picture draws it. An empty `glyph` means that no text stands
    // there, which rowText() turns into a space; an empty `background` means that no rectangle
    // covered the cell. Colours are kept as the SVG writes them, such as #0000AA.
    struct Cell {
        std::string glyph;
        std::string foreground;
        std::string background;
    };

    // Rebuilds the grid of 80 by 25 cells from the drawing, at 9 units a column and 16 a row.
    // First the rectangles fill in backgrounds, then the texts add glyphs and foregrounds. The
    // patterns expect the attributes in exactly this order, so an element written otherwise is
    // passed over and its cells stay empty.
    explicit SvgCells(const std::string& svg) {
        const std::regex rect(
            R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="([^"]+)"/>)re");
        for (std::sregex_iterator m(svg.begin(), svg.end(), rect), end; m != end; ++m) {
            const int x = std::stoi((*m)[1]), y = std::stoi((*m)[2]);
            const int width = std::stoi((*m)[3]), height = std::stoi((*m)[4]);
            // Turns units into cells, with the end excluded. A rectangle at y 16, height 32, x 0
            // and width 720 covers rows 1 and 2 and columns 0 to 79. A later rectangle overwrites
            // an earlier one, as painting does, and a cell outside the vector makes at() throw.
            for (int row = y / 16; row < (y + height) / 16; ++row) {
                for (int column = x / 9; column < (x + width) / 9; ++column) {
                    cells_.at(static_cast<std::size_t>(row * 80 + column)).background = (*m)[5];
                }
            }
        }
        // Each word a tspan whose x list names the cell of each of its glyphs.
        const std::regex text(
            R"re(<text y="(\d+)" fill="([^"]+)">((?:<tspan[^<]*</tspan>)+)</text>)re");
        const std::regex word(R"re(<tspan x="([\d ]+)">([^<]*)</tspan>)re");
        for (std::sregex_iterator m(svg.begin(), svg.end(), text), end; m != end; ++m) {
            // Integer division takes any y inside a row's 16 units to that row: 16 to 31 give row
            // 1.
            const int row = std::stoi((*m)[1]) / 16;
            // Kept in a named string because the inner iterator refers to its characters while it
            // runs; a temporary would be gone by then.
            const std::string words = (*m)[3];
            for (std::sregex_iterator w(words.begin(), words.end(), word); w != end; ++w) {
                std::istringstream xs((*w)[1]);
                const std::string glyphs = unescaped((*w)[2]);
                std::size_t at = 0;
                // Walks the x list and the glyphs together, one x for one glyph. x 27 is column 3.
                // `at` counts bytes and not glyphs, so it moves on by the length of each UTF-8
                // sequence.
                for (int x = 0; xs >> x;) {
                    const std::size_t length = utf8Length(static_cast<unsigned char>(glyphs[at]));
                    Cell& cell = cells_.at(static_cast<std::size_t>(row * 80 + x / 9));
                    cell.glyph = glyphs.substr(at, length);
                    cell.foreground = (*m)[2];
                    at += length;
                }
            }
        }
    }

    const Cell& at(int row, int column) const {
        return cells_.at(static_cast<std::size_t>(row * 80 + column));
    }

    // The row's glyphs, a blank as a space, without the blanks at its end.
    std::string rowText(int row) const {
        std::string text;
        for (int column = 0; column < 80; ++column) {
            text += at(row, column).glyph.empty() ? " " : at(row, column).glyph;
        }
        // For a row of blanks find_last_not_of returns npos, and npos + 1 wraps to 0, so the
        // result is an empty string.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

  private:
    // Reads the length of a UTF-8 sequence from its first byte: 0x41 gives 1, 0xC3 gives 2, 0xE2
    // gives 3 and 0xF0 gives 4. It must be given a first byte; a continuation byte such as 0x95
    // would count as 2.
    static std::size_t utf8Length(unsigned char lead) {
        return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    // &amp; is replaced last. Done first, it would turn &amp;lt; into &lt; and the next step into
    // <, although the picture shows the four characters &lt;.
    static std::string unescaped(std::string text) {
        for (const auto& [entity, character] :
             {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
            for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity)) {
                text.replace(at, std::string_view(entity).size(), character);
            }
        }
        return text;
    }

    // Row by row: a cell's index is row * 80 + column, so row 1, column 3 is element 83 of 2000.
    std::vector<Cell> cells_ = std::vector<Cell>(25 * 80);
};

// Files to write, a command line, and the complete diagnostics expected. The names in `files` are
// also the whole expected contents of the folder after the run, which is how an output written in
// spite of an error is noticed.
struct MistakeCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> args;
    std::string err;
};

void PrintTo(const MistakeCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class AuthorMistake : public PackCommand, public testing::WithParamInterface<MistakeCase> {};

// What an author gets wrong, each said in one run with its place; nothing is written.
TEST_P(AuthorMistake, IsReportedWholeAndNothingIsWritten) {
    const auto& c = GetParam();
    std::set<std::string> names;
    // Writes the files and collects their names in one pass. The content is a std::string, so
    // documents with NUL bytes keep their full length.
    for (const auto& [name, content] : c.files) {
        writeBytes(at(name), content);
        names.insert(name);
    }
    const auto run = pack(c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    // Diagnostics of a refused pack belong on standard error. Standard output must stay empty,
    // since with `-o -` it carries the program.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(filesInFolder(), names);
}

// The note that follows the first error of its kind, and no other.
std::string windowsNote(const std::string& place) {
    return place + ": note: the file looks like windows-1252: try --encoding windows-1252\n";
}

// Expected once in a run, straight after the first error about a character that code page 437
// lacks. `lookAlike` is the replacement for that very character, such as EUR for U+20AC.
std::string transliterateNote(const std::string& place, const std::string& lookAlike) {
    return place + ": note: --transliterate writes look-alikes for such characters ('" + lookAlike +
           "' for this one)\n";
}

// One faulty character a line, so error number n stands at line n, column 1, and the number of
// errors equals the number of lines.
std::string curlyQuoteLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += "\xE2\x80\x9C\n";
    }
    return lines;
}

std::string curlyQuoteErrors(int count) {
    std::string errors;
    for (int line = 1; line <= count; ++line) {
        errors += "many.txt:" + std::to_string(line) +
                  ":1: error: U+201C '\xE2\x80\x9C' cannot be shown in code page 437\n";
        if (line == 1) {
            errors += transliterateNote("many.txt:1:1", "\"");
        }
    }
    return errors;
}

// 25 faulty lines show 20 errors and "5 more errors", 21 show 20 and "1 more error"; the note is
// not counted. 4096 tabs become 8 columns each, 32768 bytes and one over the limit, reported at
// the tab that crosses it. Documents with NULs are given an explicit length, since a string built
// from a literal alone ends at the first one. Literals are split after a \x escape when the next
// letter is a hex digit: "\x01b" would be read as a single escape.
INSTANTIATE_TEST_SUITE_P(
    Table, AuthorMistake,
    testing::Values(
        MistakeCase{"SeveralErrorsInOneFile",
                    {{"notes.txt",
                      "a\x01"
                      "b\nok\rno\n\xE2\x80\x9Cq\xE2\x80\x9D\n"}},
                    {"-o", "notes", "notes.txt"},
                    "notes.txt:1:2: error: control character U+0001 cannot be shown; for "
                    "the glyph of byte 0x01 write U+263A '\xE2\x98\xBA'\n"
                    "notes.txt:2:3: error: CR (0x0D) not followed by LF; a line must end "
                    "with LF or CR LF\n"
                    "notes.txt:3:1: error: U+201C '\xE2\x80\x9C' cannot be shown in code "
                    "page 437\n" +
                        transliterateNote("notes.txt:3:1", "\"") +
                        "notes.txt:3:3: error: U+201D '\xE2\x80\x9D' cannot be shown in code "
                        "page 437\n"},
        MistakeCase{"TwentyShownThenHowManyMore",
                    {{"many.txt", curlyQuoteLines(25)}},
                    {"-o", "many", "many.txt"},
                    curlyQuoteErrors(20) + "selfdoc-pack: and 5 more errors\n"},
        MistakeCase{"OneMoreThanShown",
                    {{"many.txt", curlyQuoteLines(21)}},
                    {"-o", "many", "many.txt"},
                    curlyQuoteErrors(20) + "selfdoc-pack: and 1 more error\n"},
        MistakeCase{"Windows1252ReadAsUtf8",
                    {{"w.txt", "Caf\xE9 \x93q\x94\n"}},
                    {"-o", "w", "w.txt"},
                    "w.txt:1:4: error: invalid UTF-8: the character begun by byte 0xE9 is "
                    "cut short\n" +
                        windowsNote("w.txt:1:4") +
                        "w.txt:1:6: error: invalid UTF-8: byte 0x93 cannot begin a character\n"
                        "w.txt:1:8: error: invalid UTF-8: byte 0x94 cannot begin a character\n"},
        MistakeCase{"Windows1252WithoutTransliteration",
                    {{"w.txt", "Caf\xE9 \x93q\x94 \x80\n"}},
                    {"--encoding", "windows-1252", "-o", "w", "w.txt"},
                    "w.txt:1:6: error: U+201C '\xE2\x80\x9C' cannot be shown in code page "
                    "437\n" +
                        transliterateNote("w.txt:1:6", "\"") +
                        "w.txt:1:8: error: U+201D '\xE2\x80\x9D' cannot be shown in code page "
                        "437\n"
                        "w.txt:1:10: error: U+20AC '\xE2\x82\xAC' cannot be shown in code page "
                        "437\n"},
        MistakeCase{"ByteWithoutMeaningInTheEncoding",
                    {{"w.txt", "ok\nx\x81y\n"}},
                    {"--encoding", "windows-1252", "-o", "w", "w.txt"},
                    "w.txt:2:2: error: invalid windows-1252: byte 0x81 is not a "
                    "character\n"},
        MistakeCase{"Utf16WithoutAByteOrderMarkReadAsUtf8",
                    {{"u.txt", std::string("h\0\xE9\0i\0\n\0", 8)}},
                    {"-o", "u", "u.txt"},
                    "u.txt:1:2: error: NUL byte (0x00): this is a binary file, not a text "
                    "document\n"
                    "u.txt:1:2: note: the file looks like utf-16: try --encoding utf-16\n"},
        MistakeCase{"Utf32WithoutAByteOrderMarkReadAsUtf8",
                    {{"u.txt", std::string("h\0\0\0i\0\0\0\n\0\0\0", 12)}},
                    {"-o", "u", "u.txt"},
                    "u.txt:1:2: error: NUL byte (0x00): this is a binary file, not a text "
                    "document\n"
                    "u.txt:1:2: note: the file looks like utf-32: try --encoding utf-32\n"},
        // A unit that is no character is one fault, and what follows it reads as written.
        MistakeCase{"ALoneSurrogateInUtf16",
                    {{"u.txt", std::string("a\0\0\xD8"
                                           "b\0\n\0",
                                           8)}},
                    {"--encoding", "utf-16le", "-o", "u", "u.txt"},
                    "u.txt:1:2: error: invalid utf-16le: bytes 0x00 0xD8 are a surrogate "
                    "without its pair\n"},
        MistakeCase{"ALoneSurrogateAfterAByteOrderMark",
                    {{"u.txt", std::string("\xFF\xFE\x3D\xD8"
                                           "a\0\n\0",
                                           8)}},
                    {"-o", "u", "u.txt"},
                    "u.txt:1:1: error: invalid UTF-16LE: bytes 0x3D 0xD8 are a surrogate "
                    "without its pair\n"},
        MistakeCase{"ACodeBeyondUnicodeInUtf32",
                    {{"u.txt", std::string("a\0\0\0\0\0\x11\0\n\0\0\0", 12)}},
                    {"--encoding", "utf-32le", "-o", "u", "u.txt"},
                    "u.txt:1:2: error: invalid utf-32le: bytes 0x00 0x00 0x11 0x00 are not a "
                    "character\n"},
        // A program is no text: its bytes are not reported one by one, and no character set
        // is advised.
        MistakeCase{"AProgram",
                    {{"ls", std::string("\x7F"
                                        "ELF\x02\x01\x01\0\0\0\0\0\x03\0>\0\x01\0\0\0"
                                        "\x80\xE6\0\0\0\0\0\0@\0\0\0",
                                        32)}},
                    {"-o", "out", "ls"},
                    "ls:1:8: error: NUL byte (0x00): this is a binary file, not a text document\n"},
        MistakeCase{"AFileOfZeros",
                    {{"zeros", std::string(64, '\0')}},
                    {"-o", "out", "zeros"},
                    "zeros:1:1: error: NUL byte (0x00): this is a binary file, not a text "
                    "document\n"},
        MistakeCase{"AByteOrderMarkNamesTheEncodingOfItsFaults",
                    {{"u.txt", std::string("\xFF\xFEh\0i", 5)}},
                    {"-o", "u", "u.txt"},
                    "u.txt:1:2: error: invalid UTF-16LE: the last character is cut short\n"},
        MistakeCase{"ColumnsCountCharactersWithATabAsOne",
                    {{"tab.txt", "\t\xC3\xA9\t\xE2\x82\xAC\n"}},
                    {"-o", "tab", "tab.txt"},
                    "tab.txt:1:4: error: U+20AC '\xE2\x82\xAC' cannot be shown in code page "
                    "437\n" +
                        transliterateNote("tab.txt:1:4", "EUR")},
        MistakeCase{"ALineOfTabsTooLongAtItsCharacter",
                    {{"tabs.txt", std::string(4096, '\t') + "\n"}},
                    {"-o", "tabs", "tabs.txt"},
                    "tabs.txt:1:4096: error: line too long: 32768 bytes, the limit is "
                    "32767 bytes\n"},
        MistakeCase{"TitleAndDocumentBothWrong",
                    {{"d.txt", "\xE2\x80\xA6\n"}},
                    {"--title", std::string(80, 't'), "-o", "d", "d.txt"},
                    "selfdoc-pack: error: --title \"" + std::string(80, 't') +
                        "\": title too long: 80 characters, the limit is 78 characters\n"
                        "d.txt:1:1: error: U+2026 '\xE2\x80\xA6' cannot be shown in code "
                        "page 437\n" +
                        transliterateNote("d.txt:1:1", "...")},
        MistakeCase{
            "ControlCharactersInTheTitleAreEscaped",
            {{"d.txt", "x\n"}},
            {"--title", "\xE2\x95\x90\x1B[31m", "-o", "d", "d.txt"},
            "selfdoc-pack: error: --title \"\xE2\x95\x90\\x1B[31m\": column 2: control character "
            "U+001B (ESC) cannot be shown\n"},
        MistakeCase{"ControlCharactersInAFileNameAreEscaped",
                    {{"\x1B[31m\x9B.txt", "\x80\n"}},
                    {"-o", "d", "\x1B[31m\x9B.txt"},
                    "\\x1B[31m\\x9B.txt:1:1: error: invalid UTF-8: byte 0x80 cannot begin a "
                    "character\n" +
                        windowsNote("\\x1B[31m\\x9B.txt:1:1")}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// One line of an editor's error list, read as vim's errorformat "%f:%l:%c: %t%*[^:]: %m"
// reads it: the file, the line, the column, the kind's first letter and the message.
struct ErrorListEntry {
    std::string file;
    int line;
    int column;
    // The first letter of the word after the place: e for error, w for warning, n for note.
    // errorList() uses ? for a line it could not read.
    char kind;

    // Compares member by member, which EXPECT_EQ on vectors of entries needs.
    bool operator==(const ErrorListEntry&) const = default;
};

// Lets a failed comparison print entries as file:line:column and kind, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const ErrorListEntry& e) {
    return os << e.file << ':' << e.line << ':' << e.column << ' ' << e.kind;
}

std::vector<ErrorListEntry> errorList(const std::string& diagnostics) {
    // The file name is matched as short as possible, up to the first colon followed by two
    // numbers, so a name with spaces is read whole. The pattern is static because compiling it is
    // costly and it does not change.
    static const std::regex format(R"re(^(.+?):(\d+):(\d+): ([a-z])[^:]*: .+$)re");
    std::vector<ErrorListEntry> entries;
    std::istringstream lines(diagnostics);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, format)) {
            entries.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), m[4].str()[0]});
        } else {
            // A line that does not fit becomes an entry of its own instead of being skipped. The
            // comparison then fails and shows the text, so output that an editor could not follow
            // cannot slip through.
            entries.push_back({"unreadable: " + line, 0, 0, '?'});
        }
    }
    return entries;
}

TEST_F(PackCommand, AnEditorsErrorListReadsEveryDiagnostic) {
    // Errors, each kind of advice given once as a note at its first error.
    writeBytes(at("my notes.txt"), "ok\nCaf\xE9\n\xE2\x80\x9C \xE2\x80\x9D\n\xE0\n");
    const auto refused = pack({"-o", "out", "my notes.txt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(errorList(refused.err), (std::vector<ErrorListEntry>{{"my notes.txt", 2, 4, 'e'},
                                                                   {"my notes.txt", 2, 4, 'n'},
                                                                   {"my notes.txt", 3, 1, 'e'},
                                                                   {"my notes.txt", 3, 1, 'n'},
                                                                   {"my notes.txt", 3, 3, 'e'},
                                                                   {"my notes.txt", 4, 1, 'e'}}))
        << refused.err;
    // Warnings of a document that packs, on standard error.
    writeBytes(at("my notes.txt"), "a~\n" + std::string(81, 'w') + "\n~1Fend\n");
    const auto packed = pack({"-o", "out", "my notes.txt"});
    EXPECT_EQ(packed.status, 0);
    EXPECT_EQ(packed.out, "");
    EXPECT_EQ(errorList(packed.err), (std::vector<ErrorListEntry>{{"my notes.txt", 1, 2, 'w'},
                                                                  {"my notes.txt", 1, 2, 'n'},
                                                                  {"my notes.txt", 2, 81, 'w'},
                                                                  {"my notes.txt", 3, 1, 'w'}}))
        << packed.err;
    // --check says the same on standard output, and nothing on standard error.
    const auto checked = pack({"--check", "my notes.txt"});
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.err, "");
    // The text before the summary must equal the warnings of the pack above, byte for byte, so
    // both ways of running the command say the same.
    EXPECT_EQ(checked.out.substr(0, checked.out.find("my notes.txt: a valid")), packed.err);
}

// A document that packs, with the warnings it must cause. An empty `err` is a claim as well: this
// use of tildes counts as markup on purpose and brings no remark.
struct TildeCase {
    const char* name;
    std::string document;
    std::string err;  // of packing it, which succeeds
};

void PrintTo(const TildeCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class Tildes : public PackCommand, public testing::WithParamInterface<TildeCase> {};

// Tildes of plain texts (READMEs, changelogs, shell documentation) are pointed out where
// they would vanish or colour the text; a document written with markup packs without a word.
TEST_P(Tildes, ThoseThatReadAsProseAreWarnedOf) {
    const auto& c = GetParam();
    writeBytes(at("t.txt"), c.document);
    const auto run = pack({"-o", "t", "t.txt"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, c.err);
}

// Starts at the colon because the caller puts the place in front. It is expected after the first
// tilde warning of a document and not again.
const std::string kNoMarkupNote =
    ": note: --no-markup stores every '~' as text; with markup, '~~' is one tilde\n";

// `escape` is given as the document writes it, so ~be stays in small letters here, while the
// warning about a colour still in force names it as ~BE.
std::string proseWarning(const std::string& place, const std::string& escape) {
    return "t.txt:" + place + ": warning: '" + escape +
           "' is taken as a colour change, not shown as text\n";
}

// Where the columns come from: "It takes " has 9 characters, so ~20 stands at 1:10, and ~15
// follows at 1:26. "~beta" counts as a colour because b and e are hex digits, whereas ~root does
// not begin with one. A final ~07 on its own line removes the warning about the colour in force,
// but not the one about the prose. The entries with an empty text must stay silent, so a broader
// rule for warnings has to be tried against them too.
INSTANTIATE_TEST_SUITE_P(
    Table, Tildes,
    testing::Values(
        TildeCase{"AboutSoManyMinutes", "It takes ~20 minutes and ~15 seconds.\n",
                  proseWarning("1:10", "~20") + "t.txt:1:10" + kNoMarkupNote +
                      proseWarning("1:26", "~15") +
                      "t.txt:1:26: warning: colour ~15 is still in force at the end of the "
                      "document; end it with ~07\n"},
        TildeCase{"PercentagesInAChangelog",
                  "  * ~10% faster, ~15% smaller\n  * ~12% less memory\n~07\n",
                  proseWarning("1:5", "~10") + "t.txt:1:5" + kNoMarkupNote +
                      proseWarning("1:18", "~15") + proseWarning("2:5", "~12")},
        TildeCase{"ADebianVersion", "bash (5.2~beta-1) unstable\n",
                  proseWarning("1:10", "~be") + "t.txt:1:10" + kNoMarkupNote +
                      "t.txt:1:10: warning: colour ~BE is still in force at the end of the "
                      "document; end it with ~07\n"},
        // The ~07 below restores no colour of the line it is in.
        TildeCase{"ARangeOfNumbers", "wait 10~20 s\n~07\n",
                  proseWarning("1:8", "~20") + "t.txt:1:8" + kNoMarkupNote},
        TildeCase{"AHomeFolder", "cp notes.txt ~/backup/\n",
                  "t.txt:1:14: warning: '~' followed by '/' is shown as written\nt.txt:1:14" +
                      kNoMarkupNote},
        TildeCase{"AUsersHome", "ls ~root\n",
                  "t.txt:1:4: warning: '~' followed by 'r' is shown as written\nt.txt:1:4" +
                      kNoMarkupNote},
        TildeCase{"AboutFive", "about ~5 s\n",
                  "t.txt:1:7: warning: '~5 ' is no colour escape: the '~' is dropped and the "
                  "rest shown\nt.txt:1:7" +
                      kNoMarkupNote},
        // Markup on purpose: colours at the start or end of a line, after other markup, or
        // changed back after a run of text.
        TildeCase{"ATitleBar", "~1F            Guide            ~07\nbody\n", ""},
        TildeCase{"AWordInColour", "Run ~0FSETUP.EXE~07 and follow it.\n", ""},
        TildeCase{"AKeyBar", "~70 F1 ~07 Help  ~70 F2 ~07 Save\n", ""},
        TildeCase{"AColouredBlock", "plain~1E\n yellow on blue\n~07\n", ""},
        TildeCase{"BodyColourRestored", "~1Fbody ~1Ehot~1F body\n~07\n", ""},
        TildeCase{"AMarkerThenColour", "~#1~0BChapter one~07\n", ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PackCommand, NoMarkupStoresEveryTildeAsText) {
    writeBytes(at("plain.txt"), "It takes ~20 minutes in ~/src, ~~ and ~#1.\n");
    const auto run = pack({"--no-markup", "-o", "plain", "plain.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The text is stored with each tilde doubled, because ~~ is how markup writes one tilde. The
    // two in the source therefore become four, and the viewer needs no separate mode for such
    // documents.
    EXPECT_EQ(packedContents(readBytes(at("plain"))).text,
              bytesOf("It takes ~~20 minutes in ~~/src, ~~~~ and ~~#1.\r\n"));
    // Columns stay the file's: the error after a doubled tilde is at its own character.
    writeBytes(at("plain.txt"), "~~\xE2\x80\x9C\n");
    // In the file the quote is character 3. In the stored form, with both tildes doubled, it would
    // be character 5, so the place must be taken from the file.
    const auto refused = pack({"--no-markup", "-o", "plain", "plain.txt"});
    EXPECT_EQ(refused.err.substr(0, refused.err.find(" error")), "plain.txt:1:3:");
}

TEST_F(PackCommand, FromAnsiTakesTheColoursOfACapturedLsColor) {
    // ls's own colours, not the environment's: directories bold blue, programs bold green,
    // links bold cyan.
    fs::create_directory(at("folder"));
    writeBytes(at("plain.txt"), "x\n");
    writeBytes(at("run"), "#!/bin/sh\n");
    // The execute bit is what makes ls colour the file as a program; what the file contains does
    // not matter.
    fs::permissions(at("run"), fs::perms::owner_all);
    fs::create_symlink("plain.txt", at("link"));
    // The listing is written beside the folder and moved in afterwards, as a file inside it would
    // list itself. --color=always is needed because ls does not write to a terminal here, and
    // LS_COLORS is removed so that the user's settings do not change the result.
    const std::string capture = "cd " + quoted(dir_.string()) +
                                " && env -u LS_COLORS ls --color=always > ../" +
                                dir_.filename().string() + ".ls";
    ASSERT_EQ(std::system(capture.c_str()), 0);
    fs::rename(dir_.string() + ".ls", at("ls.txt"));
    // Makes sure of the premise first: this ls writes bold blue for folders in the expected form.
    // Otherwise a failure below would look like a fault of the conversion.
    ASSERT_NE(readText(at("ls.txt")).find("\x1B[01;34mfolder"), std::string::npos)
        << readText(at("ls.txt"));

    // Without --from ansi the escape characters are errors, and the advice must name the option
    // that the next run uses.
    const auto refused = pack({"-o", "ls", "ls.txt"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(": note: looks like ANSI colour codes: try --from ansi\n"),
              std::string::npos)
        << refused.err;

    const auto run = pack({"--from", "ansi", "-o", "ls", "ls.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Bold blue, cyan and green become ~09, ~0B and ~0A. A reset shows up as ~07 where uncoloured
    // text follows, before plain.txt, and at the end of the last line, so no colour stays in force
    // and no warning is given. Between folder and link no ~07 is stored, for no text stands
    // between the two colours.
    EXPECT_EQ(packedContents(readBytes(at("ls"))).text,
              bytesOf("~09folder\r\n~0Blink\r\n~07plain.txt\r\n~0Arun~07\r\n"));
}

// A PC art file as it is drawn: code page 437, an 80-column screen, SAUCE at the end.
std::string ansiArt() {
    // The closing record is 128 bytes long: 7 for the mark and its version, 35 for the title
    // "Sunset" padded with spaces, 20 + 20 + 8 for the next fields, and 38 from here to the end.
    // The test checks this sum before it uses the file.
    std::string sauce = "SAUCE00" + std::string("Sunset") + std::string(29, ' ');
    sauce += std::string(20, ' ') + std::string(20, ' ') + "20261225";
    sauce += std::string(4, '\0') + "\x01\x01" + std::string(8, '\0');
    sauce += std::string(1, '\x01') + std::string(1, '\0') + std::string(22, '\0');
    // A comment block stands before the record, 5 + 64 bytes. It must not turn up in the text
    // either.
    std::string comments = "COMNT" + std::string(64, 'c');
    return "\x1B[2J\x1B[1;33;44mSun\x1B[5Cset\x1B[0m\r\n~" + std::string(85, 'x') +
           "\r\n\x1B[?7h\x1B[2J\xDB\xB2"
           "end\r\n\x1A" +
           comments + sauce;
}

TEST_F(PackCommand, FromAnsiDrawsAnAnsFileAndTakesItsTitleFromSauce) {
    // Guards the helper: a field of the wrong length would shift the record, and the title test
    // below would fail for a reason that has nothing to do with the packer.
    ASSERT_EQ(ansiArt().size() - ansiArt().rfind("SAUCE00"), 128u);
    writeBytes(at("art.ans"), ansiArt());
    const auto run = pack({"--from", "ansi", "--encoding", "cp437", "-o", "art", "art.ans"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "art.ans:1:1: warning: ESC[2J is no colour code: dropped, and 1 more like it\n"
              "art.ans:3:1: warning: ESC[?7h is no colour code: dropped\n");
    // The second line holds 86 characters: the tilde and 79 letters fill the 80 columns, the other
    // 6 go to a row of their own. In the stored text the tilde is doubled, which takes a byte more
    // but no further column.
    const auto contents = packedContents(readBytes(at("art")));
    // Cursor-forward moves over cells in the terminal's colours; the 81st column starts a row.
    EXPECT_EQ(contents.text, bytesOf("~1ESun~07     ~1Eset\r\n~07~~" + std::string(79, 'x') +
                                     "\r\n" + std::string(6, 'x') +
                                     "\r\n\xDB\xB2"
                                     "end\r\n"));
    // makeTitleText gives the title in its full stored length, so this compares all of the title's
    // bytes and not just the word.
    const auto sunset = std::get<TitleText>(makeTitleText("Sunset", {}));
    EXPECT_EQ(contents.title, Bytes(sunset.begin(), sunset.end()));
    // A title given wins over SAUCE's.
    ASSERT_EQ(
        pack({"--from", "ansi", "--encoding", "cp437", "--title", "Mine", "-o", "art", "art.ans"})
            .status,
        0);
    const auto mine = std::get<TitleText>(makeTitleText("Mine", {}));
    EXPECT_EQ(packedContents(readBytes(at("art"))).title, Bytes(mine.begin(), mine.end()));
}

TEST_F(PackCommand, AnsiColourCodesInCodePage437AreWarnedOfOnce) {
    writeBytes(at("art.ans"), "\x1B[31mred\x1B[0m\r\n\x1B[32mgreen\r\n");
    // In code page 437 the byte 0x1B has a glyph, so unlike in UTF-8 the document packs. The file
    // holds three colour codes; one warning and one note at the first of them must do.
    const auto run = pack({"--encoding", "cp437", "-o", "art", "art.ans"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "art.ans:1:1: warning: byte 0x1B begins an ANSI colour code and is shown as its "
              "glyph, with the code's characters\n"
              "art.ans:1:1: note: looks like ANSI colour codes: try --from ansi\n");
}

TEST_F(PackCommand, AByteOrderMarkSelectsTheEncoding) {
    const std::string text = "h\xC3\xA9 \xE2\x95\x90\n";  // "hé ═"
    for (const char* charset : {"UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE", "UTF-8"}) {
        SCOPED_TRACE(charset);
        // Begins with U+FEFF in UTF-8. Converting the file turns this character into the byte
        // order mark of the target charset. Since the charset names state their byte order, iconv
        // adds no mark of its own, and the file has exactly one.
        writeBytes(at("utf8.txt"), "\xEF\xBB\xBF" + text);  // U+FEFF, then the text
        const std::string command = "iconv -f UTF-8 -t " + std::string(charset) + " " +
                                    quoted(at("utf8.txt").string()) + " > " +
                                    quoted(at("marked.txt").string());
        ASSERT_EQ(std::system(command.c_str()), 0);
        // No --encoding is given, so the mark alone must decide how the bytes are read.
        const auto run = pack({"-o", "marked", "marked.txt"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(packedContents(readBytes(at("marked"))).text, bytesOf("h\x82 \xCD\r\n"));
    }
}

// Ties the output's name, together with options, to the kind of file written. `begins` is the
// start of that kind: MZ for a Windows program, 0x7F and ELF for a Linux one, a tag for a page or
// a picture.
struct OutputNameCase {
    const char* name;
    std::vector<std::string> args;
    std::string written;  // the file made
    std::string begins;   // how it begins
    std::string err;
};

void PrintTo(const OutputNameCase& testCase, std::ostream* os) {
    *os << testCase.name;
}

class OutputName : public PackCommand, public testing::WithParamInterface<OutputNameCase> {};

TEST_P(OutputName, SaysWhatIsWritten) {
    const auto& c = GetParam();
    writeBytes(at("doc.txt"), "text\n");
    const auto run = pack(c.args);
    // A packer may be built without the page viewer or without a stub for some target. Such a
    // build says so, and the case is then skipped instead of failed. This must come before the
    // check of the status, because the refused run does not return 0.
    if (run.err.find("built without Emscripten") != std::string::npos ||
        run.err.find("cannot write target") != std::string::npos) {
        GTEST_SKIP() << run.err;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(readText(at(c.written)).substr(0, c.begins.size()), c.begins);
    // Just one new file under exactly the given name: no ending is added and no second file is
    // written next to it.
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"doc.txt", c.written}));
}

// The ending decides when no option does, and capitals count the same. In the last case --target
// decides and the name has no ending; the program is written as asked, with a warning instead of
// an error.
INSTANTIATE_TEST_SUITE_P(
    Table, OutputName,
    testing::Values(
        OutputNameCase{
            "HtmlIsThePage", {"-o", "notes.html", "doc.txt"}, "notes.html", "<!DOCTYPE html>", ""},
        OutputNameCase{"SvgIsThePicture", {"-o", "notes.svg", "doc.txt"}, "notes.svg", "<svg", ""},
        OutputNameCase{
            "ExeIsTheWindowsProgram", {"-o", "notes.exe", "doc.txt"}, "notes.exe", "MZ", ""},
        OutputNameCase{"ExeInCapitals", {"-o", "NOTES.EXE", "doc.txt"}, "NOTES.EXE", "MZ", ""},
        OutputNameCase{"HtmlWithHtml",
                       {"--html", "-o", "notes.htm", "doc.txt"},
                       "notes.htm",
                       "<!DOCTYPE html>",
                       ""},
        OutputNameCase{"AnyOtherNameIsTheNativeProgram",
                       {"-o", "notes.bin", "doc.txt"},
                       "notes.bin",
                       "\x7F"
                       "ELF",
                       ""},
        OutputNameCase{"AWindowsProgramWithoutExe",
                       {"--target", "windows-x86_64", "-o", "notes", "doc.txt"},
                       "notes",
                       "MZ",
                       "notes: warning: a Windows program's name ends in .exe, which Windows "
                       "needs to run it\n"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PackCommand, AWindows1252DocumentTransliterated) {
    writeBytes(at("w.txt"), "Caf\xE9 \x93q\x94 \x80 \x85 \x96\n");
    const auto run =
        pack({"--encoding", "windows-1252", "--transliterate", "--title", "T", "-o", "w", "w.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    // 0xE9 is é and has a place in code page 437, 0x82, so it is converted and not transliterated.
    // The quotes, the euro sign, the ellipsis and the dash have none and become ", EUR, three dots
    // and a hyphen, which makes the text longer than the file.
    EXPECT_EQ(packedContents(readBytes(at("w"))).text, bytesOf("Caf\x82 \"q\" EUR ... -\r\n"));
}

TEST_F(PackCommand, CheckListsEachTransliterationAtItsPlace) {
    writeBytes(at("q.txt"), "\xE2\x80\x9Cok\xE2\x80\x9D\n\t\xE2\x80\x94\n");
    const auto run = pack({"--check", "--transliterate", "q.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find("q.txt: a valid")),
              "q.txt:1:1: U+201C '\xE2\x80\x9C' written as '\"'\n"
              "q.txt:1:4: U+201D '\xE2\x80\x9D' written as '\"'\n"
              "q.txt:2:2: U+2014 '\xE2\x80\x94' written as '--'\n");
}

TEST_F(PackCommand, TheTitleIsUtf8WhateverTheDocumentsEncoding) {
    writeBytes(at("box.txt"), "\xC9\xCD\xBB\n");
    // The title comes from the command line and the encoding option describes the document. Read
    // as code page 437, the title's three-byte characters would become three glyphs each.
    const auto run =
        pack({"--encoding", "cp437", "--title",
              "\xE2\x95\x90\xE2\x95\x90 Guides \xE2\x95\x90\xE2\x95\x90", "-o", "box", "box.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto contents = packedContents(readBytes(at("box")));
    EXPECT_EQ(contents.text, bytesOf("\xC9\xCD\xBB\r\n"));
    const std::string title(contents.title.begin(), contents.title.end());
    // Searched for and not compared, because the stored title has a fixed length and holds more
    // than the words given. Each double line has become one byte, 0xCD.
    EXPECT_NE(title.find("\xCD\xCD Guides \xCD\xCD"), std::string::npos);
}

TEST_F(PackCommand, CheckWarnsAtThePlaceOfEachLikelySlip) {
    writeBytes(at("slips.txt"),
               "~#x ~1G \t~\n"
               "~#1 one\n"
               "~#1 again ~1F\n" +
                   std::string(90, 'w') + "\n");
    const auto run = pack({"--check", "slips.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find("slips.txt: a valid")),
              "slips.txt:1:1: warning: marker '~#x' is reached by no key (F1 to F10 reach 1 to 9 "
              "and 0) and hides the 'x'\n"
              "slips.txt:1:5: warning: '~1G' is no colour escape: the '~' is dropped and the "
              "rest shown\n"
              "slips.txt:1:5: note: --no-markup stores every '~' as text; with markup, '~~' is one "
              "tilde\n"
              "slips.txt:1:10: warning: '~' at the end of the line is shown as written\n"
              "slips.txt:3:1: warning: marker 1 is used again (first at line 2); F1 jumps to "
              "whichever comes next\n"
              "slips.txt:3:11: warning: colour ~1F is still in force at the end of the "
              "document; end it with ~07\n"
              "slips.txt:4:81: warning: line is 90 columns wide; the screen shows 80 at a time\n");
    // The repeated marker is a warning and not an error, so the summary still lists both of its
    // lines.
    EXPECT_NE(run.out.find("marker lines:  F1 lines 2, 3\n"), std::string::npos) << run.out;
}

TEST_F(PackCommand, CheckOfACleanDocumentWarnsOfNothing) {
    // The first line has 88 characters in the file but fills 78 columns: the colour escapes and
    // the marker take none and ~~ takes one. So a width measured on the raw text would warn here
    // without cause.
    writeBytes(at("clean.txt"), "~1Fblue~07 ~~ ~#1 " + std::string(70, 'x') + "\n~#2\n");
    const auto run = pack({"--check", "clean.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The summary must be the very first output, which leaves no room for a warning before it.
    EXPECT_EQ(run.out.rfind("clean.txt: a valid document\n", 0), 0u) << run.out;
}

TEST_F(PackCommand, ADashReadsTheDocumentFromStandardInput) {
    // The document's name is the dash. The text comes from the file that pack() connects to
    // standard input, and the title is given because there is no file name to take it from.
    const auto run = pack({"--title", "Piped", "-o", "prog", "-"}, "", "from a pipe\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(packedContents(readBytes(at("prog"))).text, bytesOf("from a pipe\r\n"));
    const auto refused = pack({"-o", "prog", "-"}, "", "\xE2\x80\x9C\n");
    // A document without a file name still needs a place in its diagnostics, and <stdin> stands
    // where the name would be.
    EXPECT_EQ(refused.err,
              "<stdin>:1:1: error: U+201C '\xE2\x80\x9C' cannot be shown in "
              "code page 437\n" +
                  transliterateNote("<stdin>:1:1", "\""));
}

TEST_F(PackCommand, OutputDashWritesTheProgramToStandardOutput) {
    writeBytes(at("doc.txt"), "to stdout\n");
    const auto run = pack({"-o", "-", "doc.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(pack({"-o", "prog", "doc.txt"}).status, 0);
    // The program sent to standard output equals the one written to a file, byte for byte. A
    // message or a converted line end among the bytes would make them differ.
    EXPECT_EQ(Bytes(run.out.begin(), run.out.end()), readBytes(at("prog")));
    fs::remove(at("prog"));
    EXPECT_EQ(packedContents(Bytes(run.out.begin(), run.out.end())).text, bytesOf("to stdout\r\n"));
    // `prog` was removed above, so this shows that `-o -` makes no file, in particular none named
    // "-".
    EXPECT_EQ(filesInFolder(), (std::set<std::string>{"doc.txt"}));
}

TEST_F(PackCommand, OutputDashIsRefusedOnATerminal) {
    writeBytes(at("doc.txt"), "text\n");
    // Opens a pseudo-terminal to have a real terminal for standard output. O_NOCTTY keeps it from
    // becoming the controlling terminal of the test process. The other end can be opened only
    // after grantpt and unlockpt.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    // The terminal's name takes the place of the output file, so the shell connects the packer's
    // standard output to it. The master end stays open until the run is over, as the other end is
    // of no use without it.
    const auto run = pack({"-o", "-", "doc.txt"}, "", "", terminal);
    ::close(master);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(
        run.err,
        "selfdoc-pack: error: -o -: standard output is a terminal; redirect it to a file or a "
        "pipe\n");
}

TEST_F(PackCommand, SvgIsTheFirstScreenCellByCell) {
    writeBytes(at("doc.txt"), "~1FHi~07 there\n");
    const auto run = pack({"--title", "Pic", "--svg", "doc.svg", "doc.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const SvgCells cells(readText(at("doc.svg")));
    // A few telling cells instead of all 2000. The title Pic is 3 wide in 78 columns, (78 - 3) / 2
    // = 37 rounded down, so P stands at column 37 and c at 39. The blank at row 1, column 2
    // already has the colour that follows ~07, which shows that the change takes effect at its
    // place and uses no cell.
    const struct {
        int row;
        int column;
        std::string glyph;
        std::string foreground;  // empty: a blank cell
        std::string background;
    } expected[] = {
        // The title, centred in bytes 1 to 78, which stand at columns 0 to 77; white on black.
        {0, 37, "P", "#FFFFFF", "#000000"},
        {0, 39, "c", "#FFFFFF", "#000000"},
        {1, 0, "H", "#FFFFFF", "#0000AA"},  // ~1F: white on blue
        {1, 1, "i", "#FFFFFF", "#0000AA"},
        {1, 2, "", "", "#000000"},  // ~07: grey on black, a blank
        {1, 3, "t", "#AAAAAA", "#000000"},
        {2, 0, "", "", "#0000AA"},  // the window was cleared in the opening colour
        {24, 0, "E", "#FFFFFF", "#000000"},
    };
    for (const auto& c : expected) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " column " << c.column);
        const auto& cell = cells.at(c.row, c.column);
        EXPECT_EQ(cell.glyph, c.glyph);
        EXPECT_EQ(cell.foreground, c.foreground);
        EXPECT_EQ(cell.background, c.background);
    }
    EXPECT_EQ(cells.rowText(1), "Hi there");
}

// Splits at LF and leaves the LF out: "a\nb\n" gives a and b. Text after the last LF is not
// returned, and an empty text gives an empty vector. The packer's own lists end each line, so
// nothing is lost there.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(text.substr(from, end - from));
    }
    return lines;
}

// The format and machine each target's programs must be built for: the ELF e_machine, or
// for a PE program the COFF header's Machine.
struct ProgramKind {
    bool pe;
    std::uint16_t machine;
};

// Returns machine 0 for a name it does not know, which the test reports as a failure. A new target
// therefore needs an entry here, or a branch of its own in the test as dos has.
ProgramKind kindOf(const std::string& target) {
    if (target == "linux-x86_64") {
        return {false, 62};
    }
    if (target == "linux-aarch64") {
        return {false, 183};
    }
    if (target == "windows-x86_64") {
        return {true, 0x8664};
    }
    return {false, 0};
}

// The machine `program` says it is for, or 0 when it is not of the format `pe` names.
std::uint16_t machineIn(const Bytes& program, bool pe) {
    // The ELF header keeps the machine in bytes 18 and 19, low byte first: 0x3E 0x00 is 62. The
    // caller has made sure that the program is longer than 20 bytes, so these can be read.
    if (!pe) {
        const bool elf = std::equal(program.begin(), program.begin() + 4,
                                    "\x7F"
                                    "ELF");
        return elf ? static_cast<std::uint16_t>(program[18] | (program[19] << 8)) : 0;
    }
    if (program[0] != 'M' || program[1] != 'Z') {
        return 0;
    }
    // A Windows program begins with an MZ header, and the number at 0x3C says where the PE header
    // starts. It is read low byte first from three bytes, enough for offsets below 16 MiB.
    const std::size_t at = program[0x3C] | program[0x3D] << 8 | program[0x3E] << 16;
    // The length is checked before anything at `at` is read: 4 bytes of signature and 2 of
    // machine. The two NULs belong to the signature, so the literal is given with its length of 4.
    if (at + 6 > program.size() ||
        !std::equal(program.begin() + static_cast<std::ptrdiff_t>(at),
                    program.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                    std::string_view("PE\0\0", 4).begin())) {
        return 0;
    }
    return static_cast<std::uint16_t>(program[at + 4] | (program[at + 5] << 8));
}

TEST_F(PackCommand, EveryListedTargetWritesAProgramForItsMachine) {
    const auto listed = pack({"--list-targets"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The list comes from the packer under test, so the loop covers the targets this build really
    // carries, few or many.
    const auto targets = linesOf(listed.out);
#if defined(__aarch64__)
    const std::string native = "linux-aarch64";
#else
    const std::string native = "linux-x86_64";
#endif
    // The machine the tests run on must be among the targets, since it is what the packer writes
    // when no target is named.
    EXPECT_NE(std::find(targets.begin(), targets.end(), native), targets.end()) << listed.out;
    writeBytes(at("doc.txt"), "one line\n");
    ASSERT_EQ(pack({"-o", "default", "doc.txt"}).status, 0);
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        const auto run = pack({"--target", target, "-o", target, "doc.txt"});
        ASSERT_EQ(run.status, 0) << run.err;
        const Bytes program = readBytes(at(target));
        ASSERT_GT(program.size(), 20u);
        if (target == "dos") {
            // An MZ program without a newer header: its length fields give the file's length.
            EXPECT_TRUE(program[0] == 'M' && program[1] == 'Z');
            // Byte 4 counts pages of 512 bytes and byte 2 the bytes used in the last one, where 0
            // means a full page. For 1300 bytes these are 3 pages and 276: 2 * 512 + 276 = 1300. A
            // file longer than its header says would break the equation.
            const std::size_t pages = program[4] | program[5] << 8;
            const std::size_t last = program[2] | program[3] << 8;
            EXPECT_EQ((pages - 1) * 512 + (last == 0 ? 512 : last), program.size());
            continue;
        }
        const ProgramKind kind = kindOf(target);
        // Separates a gap in kindOf() from a wrong program. Without it, 0 from an unknown target
        // could equal the 0 that machineIn() returns for a file of the wrong format.
        EXPECT_NE(kind.machine, 0) << "a target this test does not know";
        EXPECT_EQ(machineIn(program, kind.pe), kind.machine);
        if (target == native) {
            // Naming the native target changes nothing in the file, so packing the same document
            // twice must also give the same bytes.
            EXPECT_EQ(program, readBytes(at("default")));
        }
    }
}

TEST_F(PackCommand, ADosProgramNotNamedLikeOneIsWrittenWithAWarning) {
    // Relies on dos standing last in the list. If another target comes to follow it, this test is
    // skipped and not failed, so the order of the list matters here.
    if (!linesOf(pack({"--list-targets"}).out).back().starts_with("dos")) {
        GTEST_SKIP() << "this packer carries no dos stub";
    }
    writeBytes(at("doc.txt"), "one line\n");
    const auto named = pack({"--target", "dos", "-o", "DOC.EXE", "doc.txt"});
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.err, "");
    const auto unnamed = pack({"--target", "dos", "-o", "document", "doc.txt"});
    EXPECT_EQ(unnamed.status, 0);
    EXPECT_EQ(unnamed.err.rfind("document: warning: DOS runs a program only by a name", 0), 0u)
        << unnamed.err;
    // The name affects the warning alone. The programs are equal, so renaming the file is all that
    // the user has to do.
    EXPECT_EQ(readBytes(at("document")), readBytes(at("DOC.EXE")));
}

TEST_F(PackCommand, AnUnknownTargetIsAUsageErrorNamingTheTargetsThereAre) {
    std::string names;
    // Joins the listed targets with a comma and a space. The expected message is built from
    // --list-targets, so it holds for builds with different stubs, and it also ties the order in
    // the message to the order in the list.
    for (const auto& target : linesOf(pack({"--list-targets"}).out)) {
        names += (names.empty() ? "" : ", ") + target;
    }
    writeBytes(at("doc.txt"), "one line\n");
    const auto run = pack({"--target", "linux-vax", "-o", "out", "doc.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "selfdoc-pack: error: this packer cannot write target linux-vax; it writes " + names +
                  "\n" + kUsageHint);
    EXPECT_FALSE(fs::exists(at("out")));
}

TEST_F(PackCommand, HelpAndVersionSucceed) {
    const auto help = pack({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const auto& line : linesOf(help.out)) {
        std::size_t columns = 0;
        for (const char c : line) {
            // Counts characters, not bytes: in UTF-8 the bytes after the first of a character have
            // the top bits 10 and are left out, so é counts once. This equals the width on the
            // screen as long as a character takes one column.
            columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        // The help must fit a terminal of 80 columns without wrapping. The line itself is printed
        // on failure, so the option to shorten is easy to find.
        EXPECT_LE(columns, 80u) << line;
    }
    EXPECT_NE(help.out.find("--keep-tabs"), std::string::npos);
    EXPECT_NE(help.out.find("--check"), std::string::npos);
    EXPECT_NE(help.out.find("--transliterate"), std::string::npos);
    EXPECT_NE(help.out.find("--svg"), std::string::npos);
    const auto version = pack({"--version"});
    EXPECT_EQ(version.status, 0);
    // Just the beginning is fixed, so a new version number does not break the test.
    EXPECT_EQ(version.out.rfind("selfdoc-pack ", 0), 0u);
}

}  // namespace
}  // namespace selfdoc
