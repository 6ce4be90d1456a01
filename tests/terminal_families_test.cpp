// Each terminal family's row of the profile on the model of that family's real terminals:
// the headless viewer's screen after every key of a script, presented as the family's
// terminals are sent it, must be what the model shows. And the other way round, the model
// knows what each family lacks: xterm's full row on it shows wrong cells, as the real
// terminals did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/family_document.h"
#include "support/terminal_model.h"
#include "support/viewer_fixture.h"
#include "terminal/presenter.h"
#include "terminal/terminal_profile.h"

namespace selfdoc::testing {
namespace {

struct Sent {
    int wrongCells = 0;  // over all keys
    std::string first;   // what differed on the first screen that was wrong
    std::size_t bytes = 0;
};

// The script's screens presented with `sequences` to a terminal that behaves as `behaviour`.
Sent present(const ViewerRun& run, TerminalSequences sequences, TerminalBehaviour behaviour,
             GlyphSet glyphs) {
    Presenter presenter(ColourDepth::Sixteen, glyphs, sequences);
    TerminalModel model(25, 80, behaviour);
    Sent sent;
    for (std::size_t i = 0; i < run.screenCount(); ++i) {
        TextScreen screen = run.screenBefore(i);
        const std::string& bytes = presenter.present(screen, {25, 80});
        sent.bytes += bytes.size();
        model.feed(bytes);
        int wrong = 0;
        const std::string report =
            differences(model, screen, 0, ColourDepth::Sixteen, glyphs, &wrong);
        if (!report.empty() && sent.first.empty()) {
            sent.first = "before key " + std::to_string(i) + ":\n" + report;
        }
        sent.wrongCells += wrong;
    }
    return sent;
}

struct Family {
    const char* name;
    TerminalFamily family;
};

const Family kFamilies[] = {
    {"unknown", TerminalFamily::Unknown},
    {"xterm_claimed", TerminalFamily::Xterm},
    {"xterm", TerminalFamily::XtermItself},
    {"vte", TerminalFamily::Vte},
    {"konsole", TerminalFamily::Konsole},
    {"kitty", TerminalFamily::Kitty},
    {"xterm_js", TerminalFamily::XtermJs},
    {"mlterm", TerminalFamily::Mlterm},
    {"tmux", TerminalFamily::Tmux},
    {"screen", TerminalFamily::Screen},
    {"linux", TerminalFamily::Linux},
    {"rxvt", TerminalFamily::Rxvt},
    {"vt", TerminalFamily::Vt},
    {"foot", TerminalFamily::Foot},
    {"alacritty", TerminalFamily::Alacritty},
    {"st", TerminalFamily::St},
};

class FamilyRows : public ::testing::TestWithParam<Family> {
  protected:
    static void SetUpTestSuite() {
        run_ = new ViewerRun(storedText(familyDocument()), kFamilyScript);
        run_->run();
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }
    static ViewerRun* run_;
};
ViewerRun* FamilyRows::run_ = nullptr;

TEST_P(FamilyRows, EveryKeyShowsRightOnTheFamilysTerminals) {
    ASSERT_EQ(run_->screenCount(), kFamilyScript.size() + 2);
    const TerminalFamily family = GetParam().family;
    for (const GlyphSet glyphs : {GlyphSet::Utf8, GlyphSet::DecGraphics}) {
        const Sent sent = present(*run_, familySequences(family), behaviourOf(family), glyphs);
        EXPECT_EQ(sent.first, "") << (glyphs == GlyphSet::Utf8 ? "UTF-8" : "DEC set");
    }
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyRows, ::testing::ValuesIn(kFamilies),
                         [](const auto& param) { return std::string(param.param.name); });

// xterm's row assumes what xterm has; on each of these terminals some of it is wrong, and
// the model must show that in the cells.
TEST(FamilyModels, XtermsRowIsWrongWhereAFamilyLacksSomething) {
    ViewerRun run(storedText(familyDocument()), kFamilyScript);
    run.run();
    const TerminalSequences xterm = familySequences(TerminalFamily::XtermItself);
    const struct {
        const char* what;
        TerminalFamily family;
        GlyphSet glyphs;
    } lacking[] = {
        {"the Linux console: no SU/SD, sticky bright", TerminalFamily::Linux, GlyphSet::Utf8},
        {"GNU screen: no colour in erases", TerminalFamily::Screen, GlyphSet::Utf8},
        {"kitty: no colour in scrolled-in rows", TerminalFamily::Kitty, GlyphSet::Utf8},
        {"xterm.js: none in SD's rows", TerminalFamily::XtermJs, GlyphSet::Utf8},
        {"rxvt-unicode: no REP", TerminalFamily::Rxvt, GlyphSet::Utf8},
        {"st: a wide DEC set", TerminalFamily::St, GlyphSet::DecGraphics},
        {"a copied TERM=xterm", TerminalFamily::Xterm, GlyphSet::Utf8},
    };
    for (const auto& c : lacking) {
        EXPECT_GT(present(run, xterm, behaviourOf(c.family), c.glyphs).wrongCells, 0) << c.what;
    }
}

}  // namespace
}  // namespace selfdoc::testing
