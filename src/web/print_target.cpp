/*
 * Sorts a typed name in two steps: the device names are settled first, then what remains is
 * checked byte by byte as a download's file name.
 */
#include "web/print_target.h"

#include <cstring>
#include <string_view>

#include "pc/device_name.h"

namespace selfdoc::web {
namespace {

// Bytes a downloaded file's name cannot hold on the readers' systems.
constexpr std::string_view kRefusedBytes{"/\\:*?\"<>|"};

}  // namespace

PrintTarget printTarget(const std::uint8_t* name) {
    // Devices go first because the byte check below would refuse the colon in `LPT1:`.
    switch (deviceFor(name).kind) {
        case DeviceName::Kind::Printer:
            return PrintTarget::Printer;
        case DeviceName::Kind::Null:
            return PrintTarget::Discard;
        case DeviceName::Kind::File:
            break;
    }
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(name));
    // Starting true makes an empty name, which skips the loop, end as None just as `..` does.
    bool onlyDotsAndSpaces = true;
    for (std::size_t i = 0; i < length; ++i) {
        if (name[i] < 0x20 ||
            kRefusedBytes.find(static_cast<char>(name[i])) != std::string_view::npos) {
            return PrintTarget::None;
        }
        onlyDotsAndSpaces = onlyDotsAndSpaces && (name[i] == '.' || name[i] == ' ');
    }
    return onlyDotsAndSpaces ? PrintTarget::None : PrintTarget::Download;
}

}  // namespace selfdoc::web
