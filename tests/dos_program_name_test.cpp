/*
 * Checks which file names isDosProgramName accepts and when dosProgramNameWarning reports a path.
 */
#include "pack/dos_program_name.h"

#include <gtest/gtest.h>

namespace selfdoc {
namespace {

TEST(DosProgramName, OnlyAnEightThreeNameEndingInExeIsOneDosRuns) {
    const struct {
        const char* name;
        bool runs;
    } cases[] = {
        {"GUIDE.EXE", true},      {"guide.exe", true},        {"A.EXE", true},
        {"12345678.EXE", true},   {"MY_DOC~1.Exe", true},     {"123456789.EXE", false},
        {"GUIDE", false},         {"GUIDE.COM", false},       {"GUIDE.EXEC", false},
        {".EXE", false},          {"MY DOC.EXE", false},      {"A.B.EXE", false},
        {"GUIDE.EXE.txt", false}, {"caf\xC3\xA9.EXE", false},
    };
    // The base name needs one to eight characters: "12345678.EXE" passes, while "123456789.EXE"
    // and ".EXE" do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isDosProgramName(c.name), c.runs);
    }
}

TEST(DosProgramName, TheWarningNamesThePathAndLooksOnlyAtItsLastPart) {
    // The directory "dos.dir" must not affect the result, since only "GUIDE.EXE" is judged.
    EXPECT_FALSE(dosProgramNameWarning("out/dos.dir/GUIDE.EXE"));
    const auto warning = dosProgramNameWarning("out.d/guide");
    // The warning is dereferenced below, so the test has to stop here if there is none.
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->severity, Severity::Warning);
    EXPECT_EQ(warning->subject, "out.d/guide");
    EXPECT_NE(warning->message.find(".EXE"), std::string::npos);
}

}  // namespace
}  // namespace selfdoc
