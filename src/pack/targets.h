// The programs selfdoc-pack can write: one row a target, each with the viewer stub the build
// made for it and the writer that puts a title and an image into a copy of that stub.
// Adding a target is one row in targets.cpp and one stub in the build (src/app).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pack/pack_error.h"
#include "pack/title_text.h"

namespace selfdoc {

using StubWriter = Outcome<std::vector<std::uint8_t>> (*)(std::span<const std::uint8_t> stub,
                                                          const TitleText& title,
                                                          std::span<const std::uint8_t> image);

struct Target {
    std::string_view name;
    std::span<const std::uint8_t> stub;
    StubWriter write;
};

// The targets whose stub this packer carries, in the table's order.
std::vector<Target> availableTargets();

// The target of the machine the packer was built for: what it writes without --target.
std::string_view nativeTargetName();

// The carried target called `name`; a refusal naming the ones there are otherwise.
Outcome<Target> targetNamed(std::string_view name);

}  // namespace selfdoc
