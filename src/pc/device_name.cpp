/*
 * Finds the device for a print name by comparing it with each table row in turn. A name that
 * matches no row gets a default DeviceName, whose kind is File.
 */
#include "pc/device_name.h"

#include <array>
#include <cstring>

namespace selfdoc {
namespace {

struct DeviceRow {
    const char* name;  // upper case
    DeviceName device;
};

constexpr DeviceRow kDevices[] = {
    {"LPT1", {DeviceName::Kind::Printer, nullptr}}, {"PRN", {DeviceName::Kind::Printer, nullptr}},
    {"LPT2", {DeviceName::Kind::Printer, "LPT2"}},  {"LPT3", {DeviceName::Kind::Printer, "LPT3"}},
    {"NUL", {DeviceName::Kind::Null, nullptr}},
};

std::uint8_t asciiUpper(std::uint8_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

// `name` is `device` in any case, alone or followed by one colon.
bool names(const std::uint8_t* name, const char* device) {
    std::size_t i = 0;
    for (; device[i] != '\0'; ++i) {
        // A name shorter than the device fails here at its terminating zero, so nothing beyond it
        // is read.
        if (asciiUpper(name[i]) != static_cast<std::uint8_t>(device[i])) {
            return false;
        }
    }
    // The byte after the colon is read only once a colon is seen; "LPT1.TXT" stops at the '.' and
    // fails.
    return name[i] == 0 || (name[i] == ':' && name[i + 1] == 0);
}

}  // namespace

DeviceName deviceFor(const std::uint8_t* name) {
    for (const DeviceRow& row : kDevices) {
        if (names(name, row.name)) {
            return row.device;
        }
    }
    return {};
}

}  // namespace selfdoc
