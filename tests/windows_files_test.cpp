// The Windows file services against fake system calls: which name is opened how, when the
// spooler is asked for a job, and where the bytes go. A real printer and spooler are beyond
// what the tests can reach; this is what stands for them.
#include "windows/windows_files.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace selfdoc {
namespace {

std::string narrow(const char16_t* text) {
    std::string out;
    for (; *text != 0; ++text) {
        out += *text < 0x80 ? static_cast<char>(*text) : '?';
    }
    return out;
}

// Records every call as a line; opens succeed for the paths in `existing`, after the first
// opens have failed with the codes of `refusals`.
class FakeFileCalls : public FileCalls {
  public:
    Opened open(const char16_t* path, Disposition disposition) override {
        const std::string name = narrow(path);
        const bool create = disposition == Disposition::CreateNew;
        calls.push_back((create ? "create " : "open ") + name);
        paths.emplace_back(path);
        if (!refusals.empty()) {
            lastCode_ = refusals.front();
            refusals.erase(refusals.begin());
            return {std::nullopt, FileError::Other};
        }
        if (create ? existing.count(name) != 0 : existing.count(name) == 0) {
            return {std::nullopt, create ? FileError::Exists : FileError::NotFound};
        }
        devices_[next_] = this->devices.count(name) != 0;
        return {next_++, FileError::None};
    }
    bool isDiskFile(Native file) override { return !devices_[file]; }
    FileError flush(Native file) override {
        calls.push_back("flush " + std::to_string(file));
        return FileError::None;
    }
    FileError replace(const char16_t* from, const char16_t* to) override {
        calls.push_back("replace " + narrow(from) + " " + narrow(to));
        return FileError::None;
    }
    FileError remove(const char16_t* path) override {
        calls.push_back("remove " + narrow(path));
        return FileError::None;
    }
    std::uint32_t processId() override { return 7; }
    std::uint32_t lastSystemCode() override { return lastCode_; }
    FileError write(Native file, const std::uint8_t* data, std::uint32_t count) override {
        calls.push_back("write " + std::to_string(file) + " " +
                        std::string(reinterpret_cast<const char*>(data), count));
        if (writeError != FileError::None) {
            lastCode_ = writeCode;
        }
        return writeError;
    }
    FileError close(Native file) override {
        calls.push_back("close " + std::to_string(file));
        return FileError::None;
    }
    Opened startPrintJob(const char16_t* title) override {
        calls.push_back("job " + narrow(title));
        if (!spooler) {
            return {std::nullopt, FileError::PrinterMissing};
        }
        return {next_++, FileError::None};
    }
    FileError writePrintJob(Native job, const std::uint8_t* text, std::uint32_t count) override {
        calls.push_back("print " + std::to_string(job) + " " +
                        std::string(reinterpret_cast<const char*>(text), count));
        return FileError::None;
    }
    FileError endPrintJob(Native job) override {
        calls.push_back("end " + std::to_string(job));
        return endError;
    }

    std::set<std::string> existing;
    std::set<std::string> devices;  // of the existing names, those that are no disk's files
    bool spooler = true;
    FileError writeError = FileError::None;
    std::uint32_t writeCode = 0;          // the system's code of a failed write
    std::vector<std::uint32_t> refusals;  // the codes of the first opens, which fail
    FileError endError = FileError::None;
    std::vector<std::string> calls;
    std::vector<std::u16string> paths;  // every path opened, in order

  private:
    Native next_ = 100;
    std::uint32_t lastCode_ = 0;
    std::map<Native, bool> devices_;
};

std::array<std::uint8_t, 80> title(const std::string& text) {
    std::array<std::uint8_t, 80> bytes{};
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[1 + i] = static_cast<std::uint8_t>(text[i]);
    }
    return bytes;
}

const auto kTitle = title("    My notes   ");

// The print command's order: create, and when that fails open; then write and close. The
// calls made, and the first failure the services answered.
std::pair<std::vector<std::string>, FileError> printAs(FakeFileCalls& calls, const char* name) {
    WindowsFiles files(calls, kTitle.data());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name);
    auto handle = files.createFile(bytes);
    if (!handle) {
        handle = files.openFile(bytes);
    }
    if (!handle) {
        return {calls.calls, handle.error};
    }
    const FileError written = files.write(*handle, reinterpret_cast<const std::uint8_t*>("doc"), 3);
    const FileError closed = files.close(*handle);
    return {calls.calls, written != FileError::None ? written : closed};
}

struct NameCase {
    const char* name;
    const char* typed;
    std::set<std::string> existing;
    bool spooler;
    std::vector<std::string> calls;
    FileError error = FileError::None;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

const NameCase kCases[] = {
    // A new file is written beside where it goes and moved there once it is on the disk.
    {"AFileIsCreated",
     "notes.txt",
     {},
     true,
     {"open notes.txt", "create selfdoc-print-7-1.tmp", "write 100 doc", "flush 100", "close 100",
      "replace selfdoc-print-7-1.tmp notes.txt"}},
    {"AnExistingFileIsReplacedFromBesideIt",
     "sub\\old.txt",
     {"sub\\old.txt"},
     true,
     {"open sub\\old.txt", "close 100", "create sub\\selfdoc-print-7-1.tmp", "write 101 doc",
      "flush 101", "close 101", "replace sub\\selfdoc-print-7-1.tmp sub\\old.txt"}},
    {"ATakenTemporaryNameIsPassedOver",
     "c:new.txt",
     {"c:selfdoc-print-7-1.tmp"},
     true,
     {"open c:new.txt", "create c:selfdoc-print-7-1.tmp", "create c:selfdoc-print-7-2.tmp",
      "write 100 doc", "flush 100", "close 100", "replace c:selfdoc-print-7-2.tmp c:new.txt"}},
    // CON, or con.txt, which Windows also takes for the console.
    {"ANameThatIsADeviceIsWrittenInPlace",
     "con.txt",
     {"con.txt"},
     true,
     {"open con.txt", "write 100 doc", "close 100"}},
    {"LptOneIsTheDevice",
     "LPT1",
     {"\\\\.\\LPT1"},
     true,
     {"open \\\\.\\LPT1", "write 100 doc", "close 100"}},
    {"ADeviceNameInAnyCaseWithAColon",
     "lpt2:",
     {"\\\\.\\lpt2"},
     true,
     {"open \\\\.\\lpt2", "write 100 doc", "close 100"}},
    {"NulIsTheDevice",
     "nul",
     {"\\\\.\\nul"},
     true,
     {"open \\\\.\\nul", "write 100 doc", "close 100"}},
    {"LptOneThatCannotBeOpenedGoesToTheSpooler",
     "LPT1",
     {},
     true,
     {"open \\\\.\\LPT1", "job My notes", "print 100 doc", "end 100"}},
    {"PrnThatCannotBeOpenedGoesToTheSpooler",
     "Prn:",
     {},
     true,
     {"open \\\\.\\Prn", "job My notes", "print 100 doc", "end 100"}},
    {"WithoutASpoolerNothingIsPrinted",
     "LPT1",
     {},
     false,
     {"open \\\\.\\LPT1", "job My notes", "open \\\\.\\LPT1", "job My notes"},
     FileError::PrinterMissing},
    {"LptTwoNeverGoesToTheDefaultPrinter",
     "LPT2",
     {},
     true,
     {"open \\\\.\\LPT2", "open \\\\.\\LPT2"},
     FileError::NotFound},
    {"NulThatCannotBeOpenedIsNotAPrinter",
     "NUL",
     {},
     true,
     {"open \\\\.\\NUL", "open \\\\.\\NUL"},
     FileError::NotFound},
    {"ANameLikeADeviceWithAnExtensionIsAFile",
     "LPT1.TXT",
     {},
     true,
     {"open LPT1.TXT", "create selfdoc-print-7-1.tmp", "write 100 doc", "flush 100", "close 100",
      "replace selfdoc-print-7-1.tmp LPT1.TXT"}},
    {"AnEmptyNameOpensNothing", "", {}, true, {}, FileError::NotFound},
};

class WindowsFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(WindowsFileNames, ReachWhatTheyName) {
    FakeFileCalls calls;
    calls.existing = GetParam().existing;
    if (std::string(GetParam().name).find("Device") != std::string::npos) {
        calls.devices = GetParam().existing;
    }
    calls.spooler = GetParam().spooler;
    const auto [made, error] = printAs(calls, GetParam().typed);
    EXPECT_EQ(made, GetParam().calls);
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsFileNames, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WindowsFiles, FailuresOfTheWriteAndOfTheJobAreAnswered) {
    FakeFileCalls disk;
    disk.writeError = FileError::NoSpace;
    EXPECT_EQ(printAs(disk, "full.txt").second, FileError::NoSpace);
    // The old file is never replaced by a part of the text: the temporary goes.
    FakeFileCalls full;
    full.existing = {"old.txt"};
    full.writeError = FileError::NoSpace;
    const auto [made, error] = printAs(full, "old.txt");
    EXPECT_EQ(error, FileError::NoSpace);
    EXPECT_EQ(made, (std::vector<std::string>{"open old.txt", "close 100",
                                              "create selfdoc-print-7-1.tmp", "write 101 doc",
                                              "close 101", "remove selfdoc-print-7-1.tmp"}));
    FakeFileCalls spooler;
    spooler.endError = FileError::JobRefused;
    EXPECT_EQ(printAs(spooler, "PRN").second, FileError::JobRefused);
}

// A failure the shared reasons have no words for is told by the system's own code: the one
// of the first such failure since the print began, or since the name was last opened.
TEST(WindowsFiles, AnUnlistedFailureIsToldByItsSystemCode) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> refusals;  // the first opens' codes
        bool opens;                           // the name exists
        std::uint32_t writeCode;              // a failed write's, 0 for none
        const char* told;
    };
    const Case cases[] = {
        // A raw disk cannot be opened either way; the create's code is the reason.
        {"CreateAndOpenRefused", {1, 87}, false, 0, "Incorrect function"},
        // Opened once the create was refused; the write's code is the reason.
        {"WriteRefusedAfterTheOpen", {87}, true, 1, "Incorrect function"},
        {"WriteRefused", {}, true, 1450, "Windows error 1450"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFileCalls calls;
        calls.refusals = c.refusals;
        if (c.opens) {
            calls.existing = calls.devices = {"\\\\.\\PhysicalDrive0"};
        }
        if (c.writeCode != 0) {
            calls.writeError = FileError::Other;
            calls.writeCode = c.writeCode;
        }
        WindowsFiles files(calls, kTitle.data());
        const auto* name = reinterpret_cast<const std::uint8_t*>("\\\\.\\PhysicalDrive0");
        auto opened = files.createFile(name);
        if (!opened) {
            const auto fallback = files.openFile(name);
            opened = fallback ? fallback : opened;
        }
        FileError error = opened.error;
        if (opened) {
            error = files.write(*opened, reinterpret_cast<const std::uint8_t*>("doc"), 3);
            files.close(*opened);
        }
        ASSERT_EQ(error, FileError::Other);
        EXPECT_STREQ(files.errorText(error), c.told);
    }
}

// A code kept for one print is not the reason of the next.
TEST(WindowsFiles, TheNextPrintForgetsTheLastCode) {
    FakeFileCalls calls;
    calls.refusals = {1, 87};
    WindowsFiles files(calls, kTitle.data());
    const auto* name = reinterpret_cast<const std::uint8_t*>("out.txt");
    EXPECT_FALSE(files.createFile(name));
    EXPECT_STREQ(files.errorText(FileError::Other), "Incorrect function");
    const auto opened = files.createFile(name);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error, FileError::Other);
    EXPECT_STREQ(files.errorText(FileError::Other), "The parameter is incorrect");
    ASSERT_TRUE(files.createFile(name));
    EXPECT_STREQ(files.errorText(FileError::Other), "Unknown error");
}

// The console may have been written to: the program repaints after every close.
TEST(WindowsFiles, EveryCloseIsAnnounced) {
    FakeFileCalls calls;
    calls.existing = {"con", "\\\\.\\nul"};
    calls.devices = {"con"};
    int closes = 0;
    WindowsFiles files(calls, kTitle.data(), {[](void* c) { ++*static_cast<int*>(c); }, &closes});
    for (const char* name : {"con", "new.txt", "nul"}) {
        SCOPED_TRACE(name);
        const auto handle = files.createFile(reinterpret_cast<const std::uint8_t*>(name));
        ASSERT_TRUE(handle);
        const int before = closes;
        files.close(*handle);
        EXPECT_EQ(closes, before + 1);
    }
}

TEST(WindowsFiles, OpenWritesAnExistingFileWithoutCuttingIt) {
    FakeFileCalls calls;
    calls.existing = {"old.txt"};
    WindowsFiles files(calls, kTitle.data());
    const auto handle = files.openFile(reinterpret_cast<const std::uint8_t*>("old.txt"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"open old.txt"}));
}

TEST(WindowsFiles, ANameIsReadAsItsCodePage437Glyphs) {
    FakeFileCalls calls;
    WindowsFiles files(calls, kTitle.data());
    const std::uint8_t name[] = {'c', 0x82, 't', 0xE9, 0};  // é and Θ
    ASSERT_TRUE(files.createFile(name));
    ASSERT_FALSE(calls.paths.empty());
    EXPECT_EQ(calls.paths.front(), u"c\u00E9t\u0398");
}

TEST(WindowsFiles, HandlesBeyondTheLastSlotAreRefusedAndClosed) {
    FakeFileCalls calls;
    WindowsFiles files(calls, kTitle.data());
    const auto* name = reinterpret_cast<const std::uint8_t*>("f");
    std::set<FileServices::Handle> handles;
    for (int i = 0; i < 4; ++i) {
        const auto handle = files.createFile(name);
        ASSERT_TRUE(handle) << i;
        handles.insert(*handle);
    }
    EXPECT_EQ(handles.size(), 4u);
    const auto refused = files.createFile(name);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, FileError::TooManyOpen);
    EXPECT_EQ(calls.calls.back(), "remove selfdoc-print-7-5.tmp");
    EXPECT_EQ(calls.calls.end()[-2], "close 104");
    files.close(*handles.begin());
    EXPECT_TRUE(files.createFile(name)) << "a closed handle's slot is free again";
    EXPECT_EQ(files.write(99, reinterpret_cast<const std::uint8_t*>("x"), 1), FileError::Other);
    EXPECT_EQ(calls.calls.back(), "create selfdoc-print-7-6.tmp")
        << "a handle never given writes nothing";
}

}  // namespace
}  // namespace selfdoc
