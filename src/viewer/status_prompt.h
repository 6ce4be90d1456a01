// The prompts Find and Go to line write on the status row: CR, the label and spaces, then a
// zero end byte. Written by teletype from the cursor the status row leaves at column 79, the
// CR returns to column 0 and the 79 bytes after it cover columns 0 to 78 in the status row's
// attribute; the prompt's field then starts at a column of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/console_services.h"
#include "pc/pc_keys.h"

namespace selfdoc {

inline constexpr int kStatusPromptLength = 81;
using StatusPrompt = std::array<std::uint8_t, kStatusPromptLength>;

// `label` must leave room for the field: at most 79 bytes.
constexpr StatusPrompt makeStatusPrompt(std::string_view label) {
    StatusPrompt prompt{};
    prompt[0] = kCarriageReturn;
    for (std::size_t i = 1; i + 1 < prompt.size(); ++i) {
        prompt[i] = i - 1 < label.size() ? static_cast<std::uint8_t>(label[i - 1]) : ' ';
    }
    prompt[prompt.size() - 1] = 0;
    return prompt;
}

// Writes `prompt` by teletype up to its zero byte and puts the cursor on the status row at
// `fieldColumn`, where the prompt's field begins.
void showStatusPrompt(ConsoleServices& console, const StatusPrompt& prompt, int fieldColumn);

}  // namespace selfdoc
