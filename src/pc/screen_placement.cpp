/*
 * Builds the size notice in a fixed buffer without a terminating zero, so readers must go by
 * length. The literal parts take 14 of the 16 characters SizeNotice sets aside for them.
 */
#include "pc/screen_placement.h"

namespace selfdoc {

SizeNotice sizeNotice(int columns, int rows) {
    SizeNotice notice;
    auto put = [&notice](const char* part) {
        while (*part != '\0') {
            notice.text[notice.length++] = *part++;
        }
    };
    auto number = [&notice](int n) {
        notice.length += formatDecimal(n, notice.text + notice.length);
    };
    put("Need ");
    number(kScreenColumns);
    put("x");
    number(kMinimumRows);
    put(", have ");
    number(columns);
    put("x");
    number(rows);
    return notice;
}

}  // namespace selfdoc
