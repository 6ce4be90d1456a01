// selfdoc-pack: the command line. Parses the options and hands over to packer.h; usage
// errors end with status 2, everything the packer refuses with status 1.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <span>
#include <string>

#include "pack/check_report.h"
#include "pack/embedded_page.h"
#include "pack/html_page.h"
#include "pack/packer.h"
#include "pack/program_writer.h"
#include "pack/targets.h"

namespace {

// Writes the fault to standard error and gives back status 2, so a caller in main can report and
// end in one return statement.
int usageError(const std::string& what) {
    std::cerr << selfdoc::kPackerName << ": " << what << "\n"
              << "Run with --help for more information.\n";
    return selfdoc::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace selfdoc;
    CLI::App app{"Packs a text document into a program that shows it on an 80x25 PC text screen."};
    app.name(std::string(kPackerName));
    app.set_version_flag("--version", std::string(kPackerName) + " " SELFDOC_VERSION);

    PackRequest request;
    std::string title;
    std::string encoding = "utf-8";
    bool check = false;
    bool html = false;
    // Starts as the name of the system this packer runs on. It has to be set before --target is
    // added, because capture_default_str takes the help text's default from the variable's value
    // at that moment.
    std::string targetName(nativeTargetName());
    auto* titleOption =
        app.add_option("--title", title,
                       "Title shown on the top row, at most 78 characters, in the same encoding "
                       "as the document (default: the document's file name)");
    app.add_option("--encoding", encoding, "Encoding of the document and the title")
        ->check(CLI::IsMember({"utf-8", "cp437"}))
        ->capture_default_str();
    app.add_flag("--keep-tabs", request.conversion.keepTabs,
                 "Store tabs as they are instead of spaces to the next multiple of 8");
    auto* outputOption = app.add_option("-o,--output", request.outputPath, "The program to write")
                             ->option_text("OUTPUT");
    auto* htmlOption = app.add_flag("--html", html,
                                    "Write a self-contained HTML page that shows the document "
                                    "in a browser instead of a program");
    auto* checkOption = app.add_flag("--check", check,
                                     "Only validate the document and print a summary; "
                                     "writes nothing");
    auto* targetOption = app.add_option("--target", targetName, "The system the program is for")
                             ->capture_default_str();
    // CLI::Success is a ParseError with exit code 0, so throwing it leaves the parse early and the
    // catch below ends with status 0. The missing DOCUMENT is not complained about, since
    // callbacks run before required options are checked.
    app.add_flag_callback(
        "--list-targets",
        [] {
            for (const Target& target : availableTargets()) {
                std::cout << target.name << '\n';
            }
            throw CLI::Success();
        },
        "Name the targets this packer can write, one a line, and end");
    app.add_option("DOCUMENT", request.documentPath, "The text document to pack")->required();
    // These count options given on the command line, not defaults: --check alone is fine although
    // targetName already has a value. -o stays allowed beside --html, which needs it for the
    // page's path.
    checkOption->excludes(outputOption);
    checkOption->excludes(htmlOption);
    checkOption->excludes(targetOption);
    htmlOption->excludes(targetOption);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            return app.exit(e);  // --help and --version
        }
        // The library has its own nonzero code for each kind of parse error; all of them become
        // the one usage status here.
        return usageError(e.what());
    }
    // An empty path means "write to std::cout" to runPacker, which is right for the report of
    // --check only. Without this test a program or page would go there, past the terminal check
    // that "-" gets.
    if (!check && request.outputPath.empty()) {
        return usageError("-o OUTPUT is required (or --check to only validate)");
    }
    // Tests whether the option was given, not whether its text is empty: --title "" stays a title
    // of its own, while no option leaves nullopt and the file name is used.
    if (*titleOption) {
        request.title = title;
    }
    // The dereference relies on the IsMember check above. A new encoding has to be known both
    // there and to encodingNamed.
    request.conversion.encoding = *encodingNamed(encoding);

    // The one place that picks what the prepared document becomes.
    Writer writer;
    if (check) {
        writer = checkReportWriter();
    } else if (html) {
        if (moduleStub().empty()) {
            std::cerr << kPackerName << ": this selfdoc-pack was built without Emscripten and "
                      << "cannot write browser pages\n";
            return kExitRejected;
        }
        writer = pageWriter(pageTemplate(), moduleStub());
    } else {
        // An unknown system is a mistake in the options, so it ends with status 2 before the
        // document is read. The local target may go out of scope afterwards, as the writer keeps
        // its own copy.
        const auto target = targetNamed(targetName);
        if (const auto* error = std::get_if<PackError>(&target)) {
            return usageError(error->message);
        }
        writer = programWriter(std::get<Target>(target));
    }
    return runPacker(request, writer, std::cout, std::cerr);
}
