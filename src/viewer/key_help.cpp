/*
 * Lists the commands by grouping table rows that share a help text. helpEntry picks the first row
 * of a group, and writeHelpEntry goes over the whole table again to collect that group's key
 * names.
 */
#include "viewer/key_help.h"

namespace selfdoc {

const Command* helpEntry(int n) {
    for (std::size_t i = 0; i < kCommandTable.size(); ++i) {
        bool listed = false;
        for (std::size_t j = 0; j < i && !listed; ++j) {
            listed = kCommandTable[j].help == kCommandTable[i].help;
        }
        // n goes down just at the first row of a new help text, so n = 2 stops at the third
        // distinct one.
        if (!listed && n-- == 0) {
            return &kCommandTable[i];
        }
    }
    return nullptr;
}

void writeHelpEntry(LineWriter& line, const Command& entry, std::size_t namesWidth) {
    const std::size_t start = line.column();
    for (const Command& row : kCommandTable) {
        if (row.help != entry.help || row.keyName == nullptr) {
            continue;
        }
        if (line.column() > start) {
            line.text(", ");
        }
        line.text(row.keyName);
    }
    line.to(start + namesWidth).text(entry.help);
}

std::string_view helpLine(const Command& entry, std::array<std::uint8_t, 64>& line) {
    constexpr std::size_t kNamesWidth = 18;
    line.fill(' ');
    LineWriter writer(line, 2);
    writeHelpEntry(writer, entry, kNamesWidth);
    writer.text("\n");
    // The view points into the caller's array, so the next call with the same array overwrites it.
    return {reinterpret_cast<const char*>(line.data()), writer.column()};
}

}  // namespace selfdoc
