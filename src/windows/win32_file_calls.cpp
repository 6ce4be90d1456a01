/*
 * Carries out file, device and print requests through kernel32 and the spooler, and turns the
 * system's answers into FileError. A failing file call goes through lastError(), which keeps the
 * raw code for lastSystemCode() to report. A print job has a fixed order: startPrintJob() finds
 * the spooler's functions and opens printer, document and page, writePrintJob() converts and sends
 * text, and endPrintJob() closes all three. The function pointers sit in one table for the whole
 * file, filled by loadSpooler(), so a job handle has to come from a successful startPrintJob().
 */
#include "windows/win32_file_calls.h"

#include "pc/cp437.h"
#include "windows/system_errors.h"

namespace selfdoc {
namespace {

// The few spooler entry points a job needs, as winspool.drv exports them.
struct DocumentInfo {
    // The three pointers must stay in this order: StartDocPrinterW reads them as its level 1
    // document structure.
    LPWSTR name;
    LPWSTR output;
    LPWSTR datatype;
};
using GetDefaultPrinterFn = BOOL(WINAPI*)(LPWSTR, LPDWORD);
using OpenPrinterFn = BOOL(WINAPI*)(LPWSTR, HANDLE*, void*);
using StartDocPrinterFn = DWORD(WINAPI*)(HANDLE, DWORD, DocumentInfo*);
using PrinterCallFn = BOOL(WINAPI*)(HANDLE);
using WritePrinterFn = BOOL(WINAPI*)(HANDLE, void*, DWORD, LPDWORD);

// Filled by loadSpooler(); closePrinter is looked up last and doubles as the sign that the whole
// table can be used.
struct Spooler {
    GetDefaultPrinterFn getDefaultPrinter = nullptr;
    OpenPrinterFn openPrinter = nullptr;
    StartDocPrinterFn startDocPrinter = nullptr;
    PrinterCallFn startPagePrinter = nullptr;
    WritePrinterFn writePrinter = nullptr;
    PrinterCallFn endPagePrinter = nullptr;
    PrinterCallFn endDocPrinter = nullptr;
    PrinterCallFn closePrinter = nullptr;
};
Spooler spooler;

template <typename Fn>
bool find(HMODULE module, const char* name, Fn& into) {
    into = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    // False when the module exports no such name, which ends the && chain in loadSpooler() at the
    // first one missing.
    return into != nullptr;
}

constexpr DWORD kChunk = 512;  // bytes converted and written at a time

}  // namespace

FileError Win32FileCalls::lastError() {
    // Read at once, before another system call can overwrite the thread's error code.
    lastCode_ = GetLastError();
    return fileErrorFromSystemCode(lastCode_);
}

std::uint32_t Win32FileCalls::lastSystemCode() {
    return lastCode_;
}

// CreateNew alone may make a file, and it fails when the name is taken; the other dispositions
// need the file to be there and leave its contents as they are.
FileCalls::Opened Win32FileCalls::open(const char16_t* path, Disposition disposition) {
    const bool create = disposition == Disposition::CreateNew;
    const DWORD access =
        disposition == Disposition::OpenExisting ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
    const HANDLE file =
        CreateFileW(reinterpret_cast<LPCWSTR>(path), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, create ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {std::nullopt, lastError()};
    }
    return {reinterpret_cast<Native>(file), FileError::None};
}

// WriteFile may take only part of the data, so the rest is offered again: of 1000 bytes with 600
// taken, the next call gets the last 400. A count of 0 makes no call and succeeds.
FileError Win32FileCalls::write(Native file, const std::uint8_t* data, std::uint32_t count) {
    while (count > 0) {
        DWORD written = 0;
        if (WriteFile(reinterpret_cast<HANDLE>(file), data, count, &written, nullptr) == 0) {
            return lastError();
        }
        // A write that succeeds but takes nothing would otherwise repeat for ever.
        if (written == 0) {
            return FileError::ShortWrite;
        }
        data += written;
        count -= written;
    }
    return FileError::None;
}

FileError Win32FileCalls::close(Native file) {
    return CloseHandle(reinterpret_cast<HANDLE>(file)) != 0 ? FileError::None : lastError();
}

bool Win32FileCalls::isDiskFile(Native file) {
    return GetFileType(reinterpret_cast<HANDLE>(file)) == FILE_TYPE_DISK;
}

FileError Win32FileCalls::flush(Native file) {
    return FlushFileBuffers(reinterpret_cast<HANDLE>(file)) != 0 ? FileError::None : lastError();
}

// Without MOVEFILE_COPY_ALLOWED a move to another volume fails, so both paths have to lie on the
// same one.
FileError Win32FileCalls::replace(const char16_t* from, const char16_t* to) {
    return MoveFileExW(reinterpret_cast<LPCWSTR>(from), reinterpret_cast<LPCWSTR>(to),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0
               ? FileError::None
               : lastError();
}

FileError Win32FileCalls::remove(const char16_t* path) {
    return DeleteFileW(reinterpret_cast<LPCWSTR>(path)) != 0 ? FileError::None : lastError();
}

std::uint32_t Win32FileCalls::processId() {
    return GetCurrentProcessId();
}

// A library that fails to load is tried again at the next job; one that loads but lacks a function
// is not, because spooler_ is then set and the cleared closePrinter answers false.
bool Win32FileCalls::loadSpooler() {
    if (spooler_ == nullptr) {
        spooler_ = LoadLibraryW(L"winspool.drv");
        if (spooler_ == nullptr) {
            return false;
        }
        const bool all = find(spooler_, "GetDefaultPrinterW", spooler.getDefaultPrinter) &&
                         find(spooler_, "OpenPrinterW", spooler.openPrinter) &&
                         find(spooler_, "StartDocPrinterW", spooler.startDocPrinter) &&
                         find(spooler_, "StartPagePrinter", spooler.startPagePrinter) &&
                         find(spooler_, "WritePrinter", spooler.writePrinter) &&
                         find(spooler_, "EndPagePrinter", spooler.endPagePrinter) &&
                         find(spooler_, "EndDocPrinter", spooler.endDocPrinter) &&
                         find(spooler_, "ClosePrinter", spooler.closePrinter);
        if (!all) {
            spooler.closePrinter = nullptr;
        }
    }
    return spooler.closePrinter != nullptr;
}

FileCalls::Opened Win32FileCalls::startPrintJob(const char16_t* title) {
    if (!loadSpooler()) {
        return {std::nullopt, FileError::PrinterMissing};
    }
    wchar_t printer[256];
    // Counted in characters, terminator included; a longer printer name makes the call fail, which
    // is told as PrinterMissing.
    DWORD length = sizeof printer / sizeof printer[0];
    HANDLE job = nullptr;
    if (spooler.getDefaultPrinter(printer, &length) == 0 ||
        spooler.openPrinter(printer, &job, nullptr) == 0) {
        return {std::nullopt, FileError::PrinterMissing};
    }
    wchar_t datatype[] = L"TEXT";
    DocumentInfo document{const_cast<LPWSTR>(reinterpret_cast<LPCWSTR>(title)), nullptr, datatype};
    // The printer is open by now, so a refused document has to close it before returning.
    if (spooler.startDocPrinter(job, 1, &document) == 0) {
        spooler.closePrinter(job);
        return {std::nullopt, FileError::JobRefused};
    }
    spooler.startPagePrinter(job);
    return {reinterpret_cast<Native>(job), FileError::None};
}

// Works in chunks so that two fixed buffers are enough: 1300 bytes go as 512, 512 and 276.
FileError Win32FileCalls::writePrintJob(Native job, const std::uint8_t* text, std::uint32_t count) {
    wchar_t wide[kChunk];
    char ansi[kChunk * 2];  // a double-byte code page takes two bytes a character
    while (count > 0) {
        const DWORD take = count < kChunk ? count : kChunk;
        for (DWORD i = 0; i < take; ++i) {
            const std::uint8_t b = text[i];
            // CR and LF stay what they are, so the lines end; every other byte is its glyph.
            wide[i] = b == 0x0D || b == 0x0A ? static_cast<wchar_t>(b)
                                             : static_cast<wchar_t>(cp437::codePoint(b));
        }
        const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(take), ansi,
                                              sizeof ansi, nullptr, nullptr);
        DWORD written = 0;
        // take is at least 1 here, so a result of 0 can only mean that the conversion failed.
        if (bytes <= 0) {
            lastCode_ = GetLastError();  // told as the system's code, not an earlier one
            return FileError::Other;
        }
        if (spooler.writePrinter(reinterpret_cast<HANDLE>(job), ansi, static_cast<DWORD>(bytes),
                                 &written) == 0) {
            return lastError();
        }
        // The rest is not offered again, unlike in write(): a partial write ends the call and
        // leaves lastCode_ as it was.
        if (written != static_cast<DWORD>(bytes)) {
            return FileError::ShortWrite;
        }
        text += take;
        count -= take;
    }
    return FileError::None;
}

// The result of EndDocPrinter alone decides the answer; ClosePrinter runs either way, so that the
// handle is freed after a failure too.
FileError Win32FileCalls::endPrintJob(Native job) {
    const auto printer = reinterpret_cast<HANDLE>(job);
    spooler.endPagePrinter(printer);
    const bool ended = spooler.endDocPrinter(printer) != 0;
    spooler.closePrinter(printer);
    return ended ? FileError::None : FileError::JobRefused;
}

}  // namespace selfdoc
