#include "pack/program_writer.h"

#include "pack/stub_patcher.h"

namespace selfdoc {

Writer programWriter(std::span<const std::uint8_t> stub) {
    return [stub](const PreparedDocument& document) -> Outcome<WrittenOutput> {
        auto program = patchStub(stub, document.title, document.image);
        if (auto* error = std::get_if<PackError>(&program)) {
            return about("built-in viewer stub", std::move(*error));
        }
        return WrittenOutput{std::get<std::vector<std::uint8_t>>(std::move(program)), kProgramMode};
    };
}

}  // namespace selfdoc
