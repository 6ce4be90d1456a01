// selfdoc-pack: the command line. Parses the options and hands over to packer.h; usage
// errors end with status 2, everything the packer refuses with status 1. It lives with the
// wiring because --svg runs the viewer itself to draw the first screen.
#include <langinfo.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <span>
#include <string>

#include "app/first_screen.h"
#include "app/help_formatter.h"
#include "app/preview.h"
#include "pack/character_names.h"
#include "pack/check_report.h"
#include "pack/diagnostics.h"
#include "pack/dos_program_name.h"
#include "pack/embedded_page.h"
#include "pack/html_page.h"
#include "pack/output_kind.h"
#include "pack/packer.h"
#include "pack/program_writer.h"
#include "pack/screen_svg.h"
#include "pack/targets.h"

namespace {

// Hands back the status instead of exiting, so that packMain can return it directly and main still
// flushes standard output.
int usageError(const std::string& what) {
    std::cerr << selfdoc::formatDiagnostic(selfdoc::PackError{0, 0, what}) << "\n"
              << "Run with --help for more information.\n";
    return selfdoc::kExitUsage;
}

// The first screen as SVG, drawn by the viewer itself.
selfdoc::Writer svgWriter() {
    using namespace selfdoc;
    // Runs only once the document is prepared, since the viewer needs both the finished title
    // bytes and the image. The picture is returned as bytes with its file mode; writing it out is
    // left to the caller.
    return [](const PreparedDocument& document) -> Outcome<WrittenOutput> {
        const std::string svg = screenSvg(firstScreen(document.title.data(), document.image));
        return WrittenOutput{{svg.begin(), svg.end()}, kPageMode};
    };
}

// Transliteration follows the character type of the locale; it needs a UTF-8 one to know
// the accented letters.
void useUtf8CharacterTypes() {
    // The empty name takes the locale from the environment. A null answer means that locale is not
    // installed; either that or a character set other than UTF-8 leads to C.UTF-8. Only LC_CTYPE
    // is set, so the other locale categories keep their settings.
    const char* set = std::setlocale(LC_CTYPE, "");
    if (set == nullptr || std::strcmp(::nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

}  // namespace

// Declares the options, parses them, settles what the output is to be, then runs the packer with
// the matching writer. Every path returns a status instead of ending the process, because main
// must still check that standard output could be written.
static int packMain(int argc, char** argv) {
    using namespace selfdoc;
    CLI::App app{"Packs a text document into a program that shows it on an 80x25 PC text screen."};
    app.name(std::string(kPackerName));
    app.formatter(std::make_shared<WrappingFormatter>());
    app.set_version_flag("--version", std::string(kPackerName) + " " SELFDOC_VERSION);

    // CLI11 keeps references to these variables and fills them in during parse, so they have to
    // live until then. The values set here are the defaults for options that are not given.
    PackRequest request;
    std::string title;
    std::string encoding = "utf-8";
    bool check = false;
    bool html = false;
    bool view = false;
    std::string svgPath;
    std::string targetName(nativeTargetName());
    // The option is kept beside its value so that a title given as empty can be told from no title
    // at all.
    auto* titleOption =
        app.add_option("--title", title,
                       "Title shown on the top row, at most 78 characters, in UTF-8 whatever "
                       "the document's encoding (default: the document's file name)");
    app.add_option("--encoding", encoding,
                   "Character set of the document: utf-8, cp437 or any other the C library's "
                   "iconv knows (windows-1252, latin1, utf-16, ...)")
        ->capture_default_str();
    app.add_flag("--transliterate", request.conversion.transliterate,
                 "Write characters that code page 437 has no glyph for as look-alikes (\" for "
                 "curly quotes, - and -- for dashes, ... for an ellipsis, EUR for the euro sign) "
                 "instead of refusing them; with --check, list each one");
    app.add_flag("--no-markup", request.conversion.noMarkup,
                 "Take every ~ as text: the document holds no colours or markers");
    std::string from;
    app.add_option("--from", from,
                   "What the document is written in: ansi for text with ANSI colour codes "
                   "(ls --color, a terminal capture, a .ANS file with --encoding cp437)")
        ->check(CLI::IsMember({"ansi"}))
        ->option_text("FORMAT");
    app.add_flag("--keep-tabs", request.conversion.keepTabs,
                 "Store tabs as tabs, shown as the glyph of byte 9 (\u25CB), instead of "
                 "spaces to the next multiple of 8");
    auto* outputOption =
        app.add_option("-o,--output", request.outputPath,
                       "The program to write; a name ending in .html writes the page, .svg "
                       "the picture, .exe the Windows program; - writes to standard output")
            ->option_text("OUTPUT");
    auto* htmlOption = app.add_flag("--html", html,
                                    "Write a self-contained HTML page that shows the document "
                                    "in a browser instead of a program");
    auto* viewOption = app.add_flag("--view", view,
                                    "Show the document in this terminal as its program would, "
                                    "packed in memory; writes nothing");
    auto* checkOption = app.add_flag("--check", check,
                                     "Only validate the document and print its warnings, "
                                     "its summary and the lines of its markers; writes "
                                     "nothing");
    auto* svgOption = app.add_option("--svg", svgPath,
                                     "Write the document's first screen as an SVG picture to "
                                     "OUT instead of a program (- for standard output)")
                          ->option_text("OUT");
    // The variable already holds the native name, which the help shows as the default. Its value
    // therefore cannot tell whether the option was given; that is asked of targetOption. Names are
    // not checked here but looked up after parsing.
    auto* targetOption = app.add_option("--target", targetName, "The system the program is for")
                             ->capture_default_str();
    app.add_flag_callback(
        "--list-targets",
        [] {
            for (const Target& target : availableTargets()) {
                std::cout << target.name << '\n';
            }
            // Throwing leaves the parse before CLI11 complains that DOCUMENT is missing. Success
            // carries exit code 0, so the handler around parse returns it as a normal end.
            throw CLI::Success();
        },
        "Name the targets this packer can write, one a line, and end");
    app.add_option("DOCUMENT", request.documentPath,
                   "The text document to pack; - reads it from standard input")
        ->required();
    // CLI11 makes an exclusion mutual, so naming each pair once is enough, whichever option comes
    // first on the command line. The --html option is not set against -o, as the page needs an
    // output name too.
    for (auto* other : {outputOption, htmlOption, checkOption, svgOption, targetOption}) {
        viewOption->excludes(other);
    }
    checkOption->excludes(outputOption);
    checkOption->excludes(htmlOption);
    checkOption->excludes(targetOption);
    htmlOption->excludes(targetOption);
    svgOption->excludes(outputOption);
    svgOption->excludes(htmlOption);
    svgOption->excludes(checkOption);
    svgOption->excludes(targetOption);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports requests such as help through the same exception type as errors; exit code
        // 0 tells them apart. The others get this program's own message and status instead of
        // CLI11's.
        if (e.get_exit_code() == 0) {
            return app.exit(e);  // --help and --version
        }
        return usageError(e.what());
    }
    // From here on the picture's path is an ordinary output path. Nothing is lost by overwriting
    // it, since --svg and -o exclude each other, and later messages name the option that was
    // really used.
    if (*svgOption) {
        request.outputPath = svgPath;
        request.outputOption = "--svg";
    }
    // Must come before the next test: an empty name after --svg would otherwise be answered with
    // the misleading demand for -o.
    if ((*outputOption || *svgOption) && request.outputPath.empty()) {
        return usageError(request.outputOption + ": the name of the file to write is empty");
    }
    // Only --check and --view do without an output. With --html alone the path is still empty, so
    // that is refused here as well.
    if (!check && !view && request.outputPath.empty()) {
        return usageError("-o OUTPUT is required (or --check to only validate, --view to look)");
    }
    if (*titleOption) {
        request.title = title;
    }
    // The parser accepts no value but ansi, so an empty string here simply means that --from was
    // not given.
    request.conversion.fromAnsi = from == "ansi";
    // Has to happen before any document is converted, so it stands ahead of both the preview and
    // the packer.
    useUtf8CharacterTypes();
    const auto chosen = encodingNamed(encoding);
    if (!chosen) {
        return usageError("--encoding: " + encoding +
                          " is no character set that the C library's iconv knows");
    }
    // Both forms are kept: the encoding that was looked up and the name as the user spelled it.
    request.conversion.encoding = *chosen;
    request.conversion.charset = encoding;

    // Leaves before a writer is chosen, since a preview produces no output. Options that would
    // name one were already refused by the exclusions above.
    if (view) {
        return previewDocument(request, std::cerr);
    }

    // The one place that picks what the prepared document becomes.
    Writer writer;
    // Stays at its default with --check, which is why the chain below tests check before it looks
    // at the kind.
    OutputChoice output;
    if (!check) {
        // The target is passed only if the user gave one, with the native name separately, so an
        // explicit --target can be told from the default. For example, without the option the
        // fourth field is nullopt even though targetName holds a name.
        auto chosenOutput =
            chooseOutput({request.outputPath, html, bool(*svgOption),
                          *targetOption ? std::optional<std::string>(targetName) : std::nullopt,
                          nativeTargetName()});
        if (const auto* error = std::get_if<PackError>(&chosenOutput)) {
            return usageError(error->message);
        }
        output = std::get<OutputChoice>(chosenOutput);
        // A warning does not stop the run; it is printed before the document is even read.
        if (output.warning) {
            std::cerr << formatDiagnostic(*output.warning) << '\n';
        }
    }
    if (check) {
        // Set before runPacker gets the request, as the report is to carry the warnings itself.
        request.warningsInReport = true;
        writer = checkReportWriter();
    } else if (output.kind == OutputKind::Picture) {
        writer = svgWriter();
    } else if (output.kind == OutputKind::Page) {
        // An empty module stub means no page can be made. The command itself was valid, so this
        // ends with the rejected status and not as a usage error, before any output is opened.
        if (moduleStub().empty()) {
            std::cerr << formatDiagnostic(PackError{0, 0,
                                                    "this selfdoc-pack was built without "
                                                    "Emscripten and cannot write browser pages"})
                      << '\n';
            return kExitRejected;
        }
        writer = pageWriter(pageTemplate(), moduleStub());
    } else {
        // Looks up the name chosen by chooseOutput, not the raw option value. A name that is not
        // known is a mistake on the command line, hence the usage status.
        const auto target = targetNamed(output.target);
        if (const auto* error = std::get_if<PackError>(&target)) {
            return usageError(error->message);
        }
        writer = programWriter(std::get<Target>(target));
        // Standard output has no file name to check, so the warning is skipped for it.
        if (targetName == "dos" && request.outputPath != kStandardStream) {
            if (const auto warning = dosProgramNameWarning(request.outputPath)) {
                std::cerr << formatDiagnostic(*warning) << '\n';
            }
        }
    }
    return runPacker(request, writer, std::cout, std::cerr);
}

int main(int argc, char** argv) {
    using namespace selfdoc;
    const int status = packMain(argc, argv);
    // What goes to standard output (the help, the list of targets, the check's report) is
    // written when the stream is flushed: a failure then fails the command, and says why.
    errno = 0;
    // With errno cleared just before, a nonzero value afterwards stems from this flush. If the
    // stream had failed earlier, errno may still be 0, and the message falls back to a general
    // one.
    std::cout.flush();
    // Only a success is turned into a failure; a run that already failed keeps its own status and
    // message.
    if (status == kExitPacked && !std::cout) {
        const int error = errno;
        std::cerr << formatDiagnostic(
                         PackError{0, 0,
                                   std::string("cannot write to standard output: ") +
                                       (error != 0 ? std::strerror(error) : "the write failed")})
                  << '\n';
        return kExitRejected;
    }
    return status;
}
