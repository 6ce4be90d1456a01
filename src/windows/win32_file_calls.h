// Files, devices and the print spooler on Windows. The spooler is winspool.drv, loaded with
// LoadLibrary the first time a job is started, so that the program's import table names
// kernel32 alone and a program that never prints on the spooler never loads it.
//
// A job goes to the default printer (GetDefaultPrinterW) as one document of datatype TEXT,
// which the spooler prints as text in the printer's own font. The code page 437 bytes are
// turned into the system's ANSI code page on the way, glyph by glyph; a glyph that page does
// not have prints as the code page's default character.
#pragma once

#include <windows.h>

#include "windows/file_calls.h"

namespace selfdoc {

class Win32FileCalls : public FileCalls {
  public:
    Opened open(const char16_t* path, Disposition disposition) override;
    FileError write(Native file, const std::uint8_t* data, std::uint32_t count) override;
    FileError close(Native file) override;
    bool isDiskFile(Native file) override;
    FileError flush(Native file) override;
    FileError replace(const char16_t* from, const char16_t* to) override;
    FileError remove(const char16_t* path) override;
    std::uint32_t processId() override;
    std::uint32_t lastSystemCode() override;

    Opened startPrintJob(const char16_t* title) override;
    FileError writePrintJob(Native job, const std::uint8_t* text, std::uint32_t count) override;
    FileError endPrintJob(Native job) override;

  private:
    bool loadSpooler();
    // GetLastError's code, kept, and what it means.
    FileError lastError();

    HMODULE spooler_ = nullptr;
    DWORD lastCode_ = 0;
};

}  // namespace selfdoc
