/*
 * Builds 120 numbered lines whose extra pieces come and go with remainders of the line number, and
 * fixes the key sequence that walks through them.
 */
#include "support/family_document.h"

#include "support/viewer_fixture.h"

namespace selfdoc::testing {

std::vector<std::string> familyDocument() {
    std::vector<std::string> lines;
    for (int n = 0; n < 120; ++n) {
        std::string line = "line " + std::to_string(n) + " ";
        if (n % 3 == 0) {
            line += "~0Fbright~07 then normal ";
        }
        if (n % 4 == 1) {
            line += "~1F  blue  with blanks      ~07 ";
        }
        if (n % 5 == 2) {
            line += "\xDA\xC4\xC4\xC2\xC4\xC4\xBF \xB3 \xC0\xC4\xC1\xC4\xD9 \xB0\xB1\xB2 caf\x82 ";
        }
        if (n % 7 == 3) {
            line += "-- L0002 F. _`{|}~ ";
        }
        for (int k = 0; k < n % 9; ++k) {
            line += "word" + std::to_string(k) + " and more text ";
        }
        lines.push_back(line);
    }
    return lines;
}

const std::vector<KeyEvent> kFamilyScript{kDown, kDown,  kPgDn,  kPgDn, kUp,   kPgUp, kEnd,  kPgUp,
                                          kUp,   kRight, kRight, kLeft, kDown, kHome, kPgDn, kLeft};

}  // namespace selfdoc::testing
