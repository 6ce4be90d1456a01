#include "windows/windows_files.h"

#include "image/title_row.h"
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
    const TitleBytes shown = shownTitleBytes(titleText);
    std::size_t at = 0;
    for (std::size_t i = shown.first; i < shown.end; ++i) {
        const std::uint8_t b = titleText[i];
        jobTitle_[at++] = cp437::isBlank(b) ? u' ' : static_cast<char16_t>(cp437::codePoint(b));
    }
}

FileServices::Opened WindowsFiles::createFile(const std::uint8_t* name) {
    return openName(name, FileCalls::Disposition::CreateAlways);
}

FileServices::Opened WindowsFiles::openFile(const std::uint8_t* name) {
    return openName(name, FileCalls::Disposition::OpenExisting);
}

FileServices::Opened WindowsFiles::openName(const std::uint8_t* name,
                                            FileCalls::Disposition disposition) {
    if (name[0] == 0) {
        return FileError::NotFound;
    }
    const DeviceName device = deviceFor(name);
    if (device.kind == DeviceName::Kind::File) {
        return takeSlot(Kind::File, calls_.open(pathFor(name, false).data(), disposition));
    }
    const FileCalls::Opened opened =
        calls_.open(pathFor(name, true).data(), FileCalls::Disposition::OpenExisting);
    const bool defaultPrinter =
        device.kind == DeviceName::Kind::Printer && device.destination == nullptr;
    if (opened.native || !defaultPrinter) {
        return takeSlot(Kind::File, opened);
    }
    return takeSlot(Kind::PrintJob, calls_.startPrintJob(jobTitle_.data()));
}

FileError WindowsFiles::write(Handle handle, const std::uint8_t* data, std::uint16_t count) {
    const Slot* slot = slotFor(handle);
    if (slot == nullptr) {
        return FileError::Other;
    }
    return slot->kind == Kind::File ? calls_.write(slot->native, data, count)
                                    : calls_.writePrintJob(slot->native, data, count);
}

FileError WindowsFiles::close(Handle handle) {
    Slot* slot = slotFor(handle);
    if (slot == nullptr) {
        return FileError::Other;
    }
    const FileError error = release(*slot);
    *slot = {};
    return error;
}

FileError WindowsFiles::release(const Slot& slot) {
    return slot.kind == Kind::File ? calls_.close(slot.native) : calls_.endPrintJob(slot.native);
}

FileServices::Opened WindowsFiles::takeSlot(Kind kind, const FileCalls::Opened& opened) {
    if (!opened.native) {
        return opened.error == FileError::None ? FileError::Other : opened.error;
    }
    const Slot slot{kind, *opened.native};
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].kind == Kind::Free) {
            slots_[i] = slot;
            return static_cast<Handle>(i);
        }
    }
    release(slot);
    return FileError::TooManyOpen;
}

WindowsFiles::Slot* WindowsFiles::slotFor(Handle handle) {
    if (handle < 0 || handle >= kSlots || slots_[handle].kind == Kind::Free) {
        return nullptr;
    }
    return &slots_[handle];
}

}  // namespace selfdoc
