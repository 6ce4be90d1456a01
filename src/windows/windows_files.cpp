#include "windows/windows_files.h"

#include "pc/cp437.h"
#include "pc/device_name.h"

namespace selfdoc {
namespace {

constexpr int kMaxNameLength = 64;  // the print name field's capacity

// `name` as a path: each code page 437 byte as its glyph's code point, which for the
// characters a name is typed with is the character itself; a device is asked for by its
// name in the device namespace, "\\.\LPT1", so that no directory can hold it.
std::array<char16_t, kMaxNameLength + 8> pathFor(const std::uint8_t* name, bool device) {
    std::array<char16_t, kMaxNameLength + 8> path{};
    std::size_t at = 0;
    if (device) {
        for (const char16_t c : {u'\\', u'\\', u'.', u'\\'}) {
            path[at++] = c;
        }
    }
    for (int i = 0; i < kMaxNameLength && name[i] != 0; ++i) {
        if (device && name[i] == ':') {
            break;
        }
        const std::uint8_t b = name[i];
        path[at++] =
            b < 0x80 ? static_cast<char16_t>(b) : static_cast<char16_t>(cp437::codePoint(b));
    }
    return path;
}

}  // namespace

WindowsFiles::WindowsFiles(FileCalls& calls, const std::uint8_t* titleText) : calls_(calls) {
    int first = 1;
    int last = kPrintJobTitleLength + 1;  // the title row's columns 1 to 79
    auto blank = [&](int i) {
        return titleText[i] == 0x00 || titleText[i] == 0x20 || titleText[i] == 0xFF;
    };
    while (first < last && blank(first)) {
        ++first;
    }
    while (last >= first && blank(last)) {
        --last;
    }
    std::size_t at = 0;
    for (int i = first; i <= last; ++i) {
        jobTitle_[at++] = blank(i) ? u' ' : static_cast<char16_t>(cp437::codePoint(titleText[i]));
    }
}

std::optional<FileServices::Handle> WindowsFiles::createFile(const std::uint8_t* name) {
    return openName(name, FileCalls::Disposition::CreateAlways);
}

std::optional<FileServices::Handle> WindowsFiles::openFile(const std::uint8_t* name) {
    return openName(name, FileCalls::Disposition::OpenExisting);
}

std::optional<FileServices::Handle> WindowsFiles::openName(const std::uint8_t* name,
                                                           FileCalls::Disposition disposition) {
    if (name[0] == 0) {
        return std::nullopt;
    }
    const DeviceName device = deviceFor(name);
    if (device.kind == DeviceName::Kind::File) {
        const auto file = calls_.open(pathFor(name, false).data(), disposition);
        return file ? takeSlot({Kind::File, *file}) : std::nullopt;
    }
    if (const auto opened =
            calls_.open(pathFor(name, true).data(), FileCalls::Disposition::OpenExisting)) {
        return takeSlot({Kind::File, *opened});
    }
    const bool defaultPrinter =
        device.kind == DeviceName::Kind::Printer && device.destination == nullptr;
    if (!defaultPrinter) {
        return std::nullopt;
    }
    const auto job = calls_.startPrintJob(jobTitle_.data());
    return job ? takeSlot({Kind::PrintJob, *job}) : std::nullopt;
}

void WindowsFiles::write(Handle handle, const std::uint8_t* data, std::uint16_t count) {
    if (Slot* slot = slotFor(handle)) {
        if (slot->kind == Kind::File) {
            calls_.write(slot->native, data, count);
        } else {
            calls_.writePrintJob(slot->native, data, count);
        }
    }
}

void WindowsFiles::close(Handle handle) {
    if (Slot* slot = slotFor(handle)) {
        if (slot->kind == Kind::File) {
            calls_.close(slot->native);
        } else {
            calls_.endPrintJob(slot->native);
        }
        *slot = {};
    }
}

std::optional<FileServices::Handle> WindowsFiles::takeSlot(Slot slot) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].kind == Kind::Free) {
            slots_[i] = slot;
            return static_cast<Handle>(i);
        }
    }
    if (slot.kind == Kind::File) {
        calls_.close(slot.native);
    } else {
        calls_.endPrintJob(slot.native);
    }
    return std::nullopt;
}

WindowsFiles::Slot* WindowsFiles::slotFor(Handle handle) {
    if (handle < 0 || handle >= kSlots || slots_[handle].kind == Kind::Free) {
        return nullptr;
    }
    return &slots_[handle];
}

}  // namespace selfdoc
