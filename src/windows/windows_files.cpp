/*
 * Gives out numbered handles for files, devices and print jobs, each backed by a slot in slots_.
 * createFile() sends the output for an ordinary disk file to a temporary one beside it, and
 * close() moves that over the target only when the writes, the flush and the closing succeeded;
 * until then the old file stays as it was. Devices, and files opened by openFile(), are written in
 * place, and the default printer can fall back to a spooler job. noted() keeps the system's code
 * behind an Other error for errorText().
 */
#include "windows/windows_files.h"

#include <algorithm>
#include <string>

#include "base/decimal_text.h"
#include "image/title_row.h"
#include "pc/cp437.h"
#include "pc/device_name.h"
#include "windows/system_errors.h"

namespace selfdoc {
namespace {

constexpr int kMaxNameLength = 64;  // the print name field's capacity

// `name` as a path: each code page 437 byte as its glyph's code point, which for the
// characters a name is typed with is the character itself; a device is asked for by its
// name in the device namespace, "\\.\LPT1", so that no directory can hold it.
template <std::size_t N>
std::array<char16_t, N> pathFor(const std::uint8_t* name, bool device) {
    // Room for the four-character device prefix, a full name of 64 and the terminating zero, which
    // the zeroed array supplies.
    static_assert(N > kMaxNameLength + 4);
    std::array<char16_t, N> path{};
    std::size_t at = 0;
    if (device) {
        for (const char16_t c : {u'\\', u'\\', u'.', u'\\'}) {
            path[at++] = c;
        }
    }
    for (int i = 0; i < kMaxNameLength && name[i] != 0; ++i) {
        // The colon of a device name is not part of its path: LPT1: becomes \\.\LPT1.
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

WindowsFiles::WindowsFiles(FileCalls& calls, const std::uint8_t* titleText, AfterClose afterClose)
    : calls_(calls), afterClose_(afterClose) {
    const TitleBytes shown = shownTitleBytes(titleText);
    std::size_t at = 0;
    for (std::size_t i = shown.first; i < shown.end; ++i) {
        const std::uint8_t b = titleText[i];
        jobTitle_[at++] = cp437::isBlank(b) ? u' ' : static_cast<char16_t>(cp437::codePoint(b));
    }
}

FileServices::Opened WindowsFiles::createFile(const std::uint8_t* name) {
    otherCode_ = 0;  // a print begins here
    return noted(create(name));
}

FileServices::Opened WindowsFiles::create(const std::uint8_t* name) {
    // Devices are opened, not replaced; an empty name goes this way too and comes back as
    // NotFound.
    if (name[0] == 0 || deviceFor(name).kind != DeviceName::Kind::File) {
        return openName(name, FileCalls::Disposition::OpenExisting);
    }
    const Path target = pathFor<kPathLength>(name, false);
    // What the name is now: nothing, a file to replace, or a device to write in place.
    const FileCalls::Opened existing =
        calls_.open(target.data(), FileCalls::Disposition::WriteExisting);
    // Only NotFound leads on to a new file; a target that exists but cannot be opened for writing
    // reports its error here, before a temporary is made.
    if (!existing.native) {
        return existing.error == FileError::NotFound ? createReplacement(target)
                                                     : takeSlot(Kind::File, existing);
    }
    if (!calls_.isDiskFile(*existing.native)) {
        return takeSlot(Kind::File, existing);
    }
    // This handle was only a probe; left open, it would stand in the way of the move that
    // release() makes later.
    calls_.close(*existing.native);
    return createReplacement(target);
}

FileServices::Opened WindowsFiles::createReplacement(const Path& target) {
    // Beside the target, so that the replacing move stays on its disk: its folder, then a name
    // of this program's own.
    std::size_t folder = 0;
    // folder ends up just past the last separator: 8 for C:\DOCS\A.TXT, 2 for C:A.TXT, and 0 for a
    // bare name, which puts the temporary in the current directory.
    std::size_t length = 0;
    while (target[length] != 0) {
        const char16_t c = target[length++];
        if (c == u'\\' || c == u'/' || c == u':') {
            folder = length;
        }
    }
    Slot slot;
    slot.kind = Kind::Replacement;
    slot.target = target;
    // Starts as Exists so that the loop runs; a name already taken gets the next number, up to 100
    // tries, and a different error stops at once.
    FileCalls::Opened opened{std::nullopt, FileError::Exists};
    for (int attempt = 0; !opened.native && opened.error == FileError::Exists && attempt < 100;
         ++attempt) {
        std::string temporary = "selfdoc-print-";
        // The process id keeps running copies of the program apart, and the counter the prints of
        // one copy, as in selfdoc-print-1234-1.tmp.
        appendDecimal(temporary, calls_.processId());
        temporary += '-';
        appendDecimal(temporary, ++temporaries_);
        temporary += ".tmp";
        slot.temporary = {};
        std::copy(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(folder),
                  slot.temporary.begin());
        std::copy(temporary.begin(), temporary.end(),
                  slot.temporary.begin() + static_cast<std::ptrdiff_t>(folder));
        opened = calls_.open(slot.temporary.data(), FileCalls::Disposition::CreateNew);
    }
    if (!opened.native) {
        return opened.error == FileError::None ? FileError::Other : opened.error;
    }
    slot.native = *opened.native;
    return takeSlot(slot);  // a refused slot's temporary is removed there
}

FileServices::Opened WindowsFiles::openFile(const std::uint8_t* name) {
    return noted(openName(name, FileCalls::Disposition::OpenExisting));
}

FileServices::Opened WindowsFiles::openName(const std::uint8_t* name,
                                            FileCalls::Disposition disposition) {
    if (name[0] == 0) {
        return FileError::NotFound;
    }
    const DeviceName device = deviceFor(name);
    if (device.kind == DeviceName::Kind::File) {
        return takeSlot(Kind::File,
                        calls_.open(pathFor<kPathLength>(name, false).data(), disposition));
    }
    const FileCalls::Opened opened =
        calls_.open(pathFor<kPathLength>(name, true).data(), FileCalls::Disposition::OpenExisting);
    const bool defaultPrinter =
        device.kind == DeviceName::Kind::Printer && device.destination == nullptr;
    // A device that opens is used directly; only a printer without a destination goes on to the
    // spooler when the open fails. Other devices report that error.
    if (opened.native || !defaultPrinter) {
        return takeSlot(Kind::File, opened);
    }
    return takeSlot(Kind::PrintJob, calls_.startPrintJob(jobTitle_.data()));
}

FileError WindowsFiles::write(Handle handle, const std::uint8_t* data, std::uint16_t count) {
    Slot* slot = slotFor(handle);
    if (slot == nullptr) {
        return FileError::Other;
    }
    if (slot->kind == Kind::PrintJob) {
        return noted(calls_.writePrintJob(slot->native, data, count));
    }
    const FileError error = noted(calls_.write(slot->native, data, count));
    // Keeps the first failure, so that a later write that succeeds cannot let release() replace
    // the old file with an incomplete one.
    if (slot->failed == FileError::None) {
        slot->failed = error;
    }
    return error;
}

FileError WindowsFiles::close(Handle handle) {
    Slot* slot = slotFor(handle);
    if (slot == nullptr) {
        return FileError::Other;
    }
    const FileError error = noted(release(*slot));
    *slot = {};
    // Runs after a failed release as well; the slot is already free by then.
    if (afterClose_.run != nullptr) {
        afterClose_.run(afterClose_.context);
    }
    return error;
}

// The text for an Other error belongs to otherText_, so the pointer holds only until noted()
// records another code.
const char* WindowsFiles::errorText(FileError error) const {
    if (error == FileError::Other && otherCode_ != 0) {
        return otherText_.c_str();
    }
    return systemErrorText(error);
}

FileError WindowsFiles::noted(FileError error) {
    // Only the first Other since the last reset is looked up, so that follow-on failures do not
    // hide the cause.
    if (error == FileError::Other && otherCode_ == 0) {
        otherCode_ = calls_.lastSystemCode();
        otherText_ = systemCodeText(otherCode_);
    }
    return error;
}

FileServices::Opened WindowsFiles::noted(const Opened& opened) {
    if (opened) {
        otherCode_ = 0;  // what failed before is no longer the reason
    } else {
        noted(opened.error);
    }
    return opened;
}

FileError WindowsFiles::release(const Slot& slot) {
    switch (slot.kind) {
        case Kind::PrintJob:
            return calls_.endPrintJob(slot.native);
        case Kind::Replacement:
            break;
        default:
            return calls_.close(slot.native);
    }
    // The old file is replaced only by a whole new one that is on the disk.
    FileError error = slot.failed;
    if (error == FileError::None) {
        error = calls_.flush(slot.native);
    }
    // Closed whatever came before, both to free the handle and because the move needs the file
    // closed; an earlier error still wins over this one.
    const FileError closed = calls_.close(slot.native);
    if (error == FileError::None) {
        error = closed;
    }
    if (error == FileError::None) {
        error = calls_.replace(slot.temporary.data(), slot.target.data());
    }
    if (error != FileError::None) {
        calls_.remove(slot.temporary.data());
    }
    return error;
}

FileServices::Opened WindowsFiles::takeSlot(Kind kind, const FileCalls::Opened& opened) {
    if (!opened.native) {
        return opened.error == FileError::None ? FileError::Other : opened.error;
    }
    Slot slot;
    slot.kind = kind;
    slot.native = *opened.native;
    return takeSlot(slot);
}

// The handle is the index of the lowest free slot, so a closed handle's number can be given out
// again. With none free the slot is released here, native handle included, so callers must not
// close it themselves.
FileServices::Opened WindowsFiles::takeSlot(const Slot& slot) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].kind == Kind::Free) {
            slots_[i] = slot;
            return static_cast<Handle>(i);
        }
    }
    Slot refused = slot;
    refused.failed = FileError::TooManyOpen;  // a replacement never takes the file's place
    release(refused);
    return FileError::TooManyOpen;
}

// Out-of-range and closed handles give null, which write() and close() turn into Other.
WindowsFiles::Slot* WindowsFiles::slotFor(Handle handle) {
    if (handle < 0 || handle >= kSlots || slots_[handle].kind == Kind::Free) {
        return nullptr;
    }
    return &slots_[handle];
}

}  // namespace selfdoc
