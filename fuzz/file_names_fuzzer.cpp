// The print names: DOS device-name matching and the file services' handling of whatever name
// a reader types, on a private folder of the fuzzer's own.
//
// Input: byte 0 chooses what is done with the name, the rest (up to the zero byte the
// field would end it with, at most the field's 64 bytes) is the name.
//
// Properties:
//   - deviceFor reads only the name and its end byte (the name sits in a heap block of
//     exactly that size, so ASan reports a read past it); it matches a device only for
//     LPT1, LPT2, LPT3, PRN or NUL in any case with at most one colon after it, LPT2 and
//     LPT3 naming their destinations, the others the default;
//   - names with a '/' are only matched, never opened (they could leave the folder); any
//     other name is given to PosixFiles with no lp on PATH: a create or open either succeeds
//     or says why (never FileError::None without a handle), and a printer's is
//     "lp is not installed";
//   - a created file, once written and closed without an error, holds exactly what was
//     written under exactly the name given, and nothing else is left in the folder (no
//     temporary); an open never creates anything; a failure leaves the folder empty.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "image/stub_region.h"
#include "pc/device_name.h"
#include "terminal/posix_files.h"

namespace {

using selfdoc::DeviceName;
using selfdoc::FileError;

constexpr std::size_t kMaxName = 64;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// What the name should reach, from the list of DOS devices.
DeviceName expectedDevice(std::string_view name) {
    std::string bare;
    for (char c : name) {
        bare += upper(c);
    }
    if (!bare.empty() && bare.back() == ':') {
        bare.pop_back();
    }
    if (bare == "LPT1" || bare == "PRN") {
        return {DeviceName::Kind::Printer, nullptr};
    }
    if (bare == "LPT2" || bare == "LPT3") {
        return {DeviceName::Kind::Printer, bare == "LPT2" ? "LPT2" : "LPT3"};
    }
    if (bare == "NUL") {
        return {DeviceName::Kind::Null, nullptr};
    }
    return {};
}

std::vector<std::string> folderEntries() {
    std::vector<std::string> names;
    DIR* dir = ::opendir(".");
    FUZZ_CHECK(dir != nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    return names;
}

void removeAll() {
    for (const std::string& name : folderEntries()) {
        ::unlink(name.c_str());
        ::rmdir(name.c_str());
    }
}

// A folder of the fuzzer's own as the working directory, and a PATH without lp.
void enterSandbox() {
    static bool entered = false;
    if (entered) {
        return;
    }
    entered = true;
    char folder[] = "/tmp/selfdoc-file-names-XXXXXX";
    FUZZ_CHECK(::mkdtemp(folder) != nullptr);
    FUZZ_CHECK(::chdir(folder) == 0);
    ::setenv("PATH", folder, 1);
}

std::string readWhole(const char* name) {
    std::string bytes;
    FILE* file = std::fopen(name, "rb");
    FUZZ_CHECK(file != nullptr);
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, n);
    }
    std::fclose(file);
    return bytes;
}

void checkServices(const std::uint8_t* name, bool create, DeviceName device) {
    std::vector<std::uint8_t> title(selfdoc::kTitleLength, ' ');
    selfdoc::PosixFiles files(title.data());
    const selfdoc::FileServices::Opened opened =
        create ? files.createFile(name) : files.openFile(name);
    if (!opened) {
        FUZZ_CHECK(opened.error != FileError::None);
        if (device.kind == DeviceName::Kind::Printer) {
            FUZZ_CHECK(opened.error == FileError::PrinterMissing);
        }
        FUZZ_CHECK(folderEntries().empty());
        return;
    }
    FUZZ_CHECK(device.kind != DeviceName::Kind::Printer);
    FUZZ_CHECK(create || device.kind == DeviceName::Kind::Null);
    const std::string text = "text\r\n";
    const FileError written =
        files.write(*opened, reinterpret_cast<const std::uint8_t*>(text.data()),
                    static_cast<std::uint16_t>(text.size()));
    const FileError closed = files.close(*opened);
    const std::vector<std::string> left = folderEntries();
    if (device.kind == DeviceName::Kind::Null) {
        FUZZ_CHECK(written == FileError::None && closed == FileError::None);
        FUZZ_CHECK(left.empty());
        return;
    }
    const std::string fileName = reinterpret_cast<const char*>(name);
    if (written == FileError::None && closed == FileError::None) {
        FUZZ_CHECK(left == std::vector<std::string>{fileName});
        FUZZ_CHECK(readWhole(fileName.c_str()) == text);
    } else {
        FUZZ_CHECK(left.empty());
    }
    removeAll();
}

}  // namespace

// The target works in a folder of its own, so the paths libFuzzer is given (corpus folders,
// inputs, the artifact prefix, the dictionary) are made absolute before it changes there.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    char here[4096];
    if (::getcwd(here, sizeof here) == nullptr) {
        return 0;
    }
    constexpr std::string_view kPathOptions[] = {
        "-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-merge_control_file="};
    for (int i = 1; i < *argc; ++i) {
        const std::string_view argument = (*argv)[i];
        std::string_view option;
        for (const std::string_view prefix : kPathOptions) {
            if (argument.substr(0, prefix.size()) == prefix) {
                option = prefix;
            }
        }
        if (argument.empty() || (argument[0] == '-' && option.empty())) {
            continue;
        }
        const std::string_view path = argument.substr(option.size());
        if (path.empty() || path[0] == '/') {
            continue;
        }
        // Kept for the whole run, as libFuzzer keeps argv.
        const std::string absolute = std::string(option) + here + "/" + std::string(path);
        (*argv)[i] = ::strdup(absolute.c_str());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::uint8_t* text = data + 1;
    const std::size_t length =
        std::min<std::size_t>(kMaxName, std::find(text, data + size, 0) - text);
    // The name and its end byte, alone in a block of their size.
    auto name = std::make_unique<std::uint8_t[]>(length + 1);
    std::memcpy(name.get(), text, length);
    name[length] = 0;

    const DeviceName device = selfdoc::deviceFor(name.get());
    const DeviceName expected = expectedDevice({reinterpret_cast<const char*>(name.get()), length});
    FUZZ_CHECK(device.kind == expected.kind);
    FUZZ_CHECK((device.destination == nullptr) == (expected.destination == nullptr));
    FUZZ_CHECK(device.destination == nullptr ||
               std::strcmp(device.destination, expected.destination) == 0);

    if (std::memchr(name.get(), '/', length) != nullptr) {
        return 0;
    }
    enterSandbox();
    checkServices(name.get(), (data[0] & 1) != 0, device);
    return 0;
}
