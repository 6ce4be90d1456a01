/*
 * Checks how file requests are turned into DOS calls and how the answers come back, with no real
 * DOS behind them. A test scripts the answers of a fake, hands the fake to DosSystemFiles, makes
 * requests, and compares both the returned result and the log of calls. The log is plain text, so
 * a wrong name, handle or byte count shows in the failure message. Answers must be set before the
 * request that uses them, and a fresh fake gives an empty log.
 */
#include "dos/dos_system_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selfdoc {
namespace {

// Casts without copying, so the result is valid as long as the text is; the literals used here
// last for the whole run.
const std::uint8_t* bytes(const char* text) {
    return reinterpret_cast<const std::uint8_t*>(text);
}

// DOS as a script: what each call was given, and answers set by the test.
struct FakeDos : DosFileCalls {
    std::vector<std::string> calls;
    // Create and open succeed with different handles, 5 and 6, so a test can tell whose answer
    // came back.
    DosAnswer createAnswer{false, 5};
    DosAnswer openAnswer{false, 6};
    std::vector<DosAnswer> writeAnswers;  // one a call; then every byte is taken
    DosAnswer closeAnswer{};

    DosAnswer create(const std::uint8_t* name) override {
        calls.push_back("create " + std::string(reinterpret_cast<const char*>(name)));
        return createAnswer;
    }
    DosAnswer openForWriting(const std::uint8_t* name) override {
        calls.push_back("open " + std::string(reinterpret_cast<const char*>(name)));
        return openAnswer;
    }
    DosAnswer write(std::uint16_t handle, const std::uint8_t*, std::uint16_t count) override {
        calls.push_back("write " + std::to_string(handle) + " " + std::to_string(count));
        if (writeAnswers.empty()) {
            return {false, count};
        }
        // Copied before the erase, which would invalidate a reference to the front element.
        const DosAnswer next = writeAnswers.front();
        writeAnswers.erase(writeAnswers.begin());
        return next;
    }
    DosAnswer close(std::uint16_t handle) override {
        calls.push_back("close " + std::to_string(handle));
        return closeAnswer;
    }
};

// The colon goes only when a device name stands before it, and the letters keep their case: lpt2:
// is passed as lpt2, while a: stays whole.
TEST(DosSystemFiles, NamesGoToDosAsTypedAndADeviceLosesItsColon) {
    const struct {
        const char* typed;
        const char* passed;
    } cases[] = {
        {"PRINT.TXT", "PRINT.TXT"},
        {"lpt2:", "lpt2"},
        {"Prn:", "Prn"},
        {"NUL:", "NUL"},
        {"LPT1", "LPT1"},
        {"LPT1.TXT", "LPT1.TXT"},
        {"C:\\NUL", "C:\\NUL"},
        {"a:", "a:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        FakeDos dos;
        DosSystemFiles files(dos);
        EXPECT_EQ(*files.createFile(bytes(c.typed)), 5);
        EXPECT_EQ(*files.openFile(bytes(c.typed)), 6);
        EXPECT_EQ(dos.calls, (std::vector<std::string>{std::string("create ") + c.passed,
                                                       std::string("open ") + c.passed}));
    }
}

TEST(DosSystemFiles, AFailedCallAnswersItsReason) {
    FakeDos dos;
    DosSystemFiles files(dos);
    // DOS error 3 is a path not found and 5 is access denied.
    dos.createAnswer = {true, 0x03};
    dos.openAnswer = {true, 0x05};
    const auto created = files.createFile(bytes("X\\Y.TXT"));
    EXPECT_FALSE(created);
    EXPECT_EQ(created.error, FileError::NotFound);
    EXPECT_EQ(files.openFile(bytes("X\\Y.TXT")).error, FileError::AccessDenied);
    dos.closeAnswer = {true, 0x06};
    EXPECT_EQ(files.close(7), FileError::NotOpen);
}

TEST(DosSystemFiles, AWriteGoesInPiecesOfASegmentAndACutShortOneIsAFullDisk) {
    std::vector<std::uint8_t> document(60000, 'd');
    {
        FakeDos dos;
        DosSystemFiles files(dos);
        EXPECT_EQ(files.write(5, document.data(), 60000), FileError::None);
        // 60000 bytes are 32768 and the remaining 27232.
        EXPECT_EQ(dos.calls, (std::vector<std::string>{"write 5 32768", "write 5 27232"}));
    }
    {
        FakeDos dos;
        DosSystemFiles files(dos);
        // The second piece offers 27232 bytes and DOS takes 100 without reporting a failure; that
        // shortfall alone must give NoSpace.
        dos.writeAnswers = {{false, 32768}, {false, 100}};
        EXPECT_EQ(files.write(5, document.data(), 60000), FileError::NoSpace);
    }
    {
        // A printer that is not ready: the critical-error handler fails the call.
        FakeDos dos;
        DosSystemFiles files(dos);
        dos.writeAnswers = {{true, 0x53}};
        EXPECT_EQ(files.write(5, document.data(), 10), FileError::DeviceError);
        EXPECT_EQ(dos.calls.size(), 1u);
    }
    FakeDos dos;
    DosSystemFiles files(dos);
    // A DOS write of zero bytes sets the file's length to the current position, so an empty write
    // must make no call.
    EXPECT_EQ(files.write(5, document.data(), 0), FileError::None);
    EXPECT_TRUE(dos.calls.empty());
}

}  // namespace
}  // namespace selfdoc
