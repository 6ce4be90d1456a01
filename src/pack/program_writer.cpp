/*
 * Makes a writer that deflates the prepared image and lets the target's own write function put it,
 * with the title, into the stub. The Target is captured by value; a refusal comes back naming the
 * built-in stub.
 */
#include "pack/program_writer.h"

#include <string>

#include "pack/image_packing.h"

namespace selfdoc {

Writer programWriter(const Target& target) {
    return [target](const PreparedDocument& document) -> Outcome<WrittenOutput> {
        auto program = target.write(target.stub, document.title, packedRegionImage(document.image));
        if (auto* error = std::get_if<PackError>(&program)) {
            return about("built-in " + std::string(target.name) + " viewer stub",
                         std::move(*error));
        }
        return WrittenOutput{std::get<std::vector<std::uint8_t>>(std::move(program)), kProgramMode};
    };
}

}  // namespace selfdoc
