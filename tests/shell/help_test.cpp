// The help page's name and where it is looked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/scratch_dir.h"
#include "shell/help.h"

namespace {

namespace fs = std::filesystem;

struct PathCase {
    const char* program;
    const char* help;
};

TEST(HelpTest, OnlyAnExtensionOfTheFileNameItselfIsReplaced)
{
    // Only the last extension of the final name is replaced. Dots in folder names and a leading
    // dot are left alone, and a trailing dot just gets html after it.
    const PathCase table[] = {
        {"/opt/game/game.exe", "/opt/game/game.html"},
        {"/usr/bin/porotta", "/usr/bin/porotta.html"},
        {"/home/p/.local/bin/porotta", "/home/p/.local/bin/porotta.html"},  // not /home/p/.html
        {"/home/p/my.dir/game", "/home/p/my.dir/game.html"},
        {"/home/p/my.dir/game.bin", "/home/p/my.dir/game.html"},
        {"/home/p/bin/.porotta", "/home/p/bin/.porotta.html"},  // a dot file has no extension
        {"/a/b/game.tar.gz", "/a/b/game.tar.html"},
        {"porotta", "porotta.html"},
        {"game.", "game.html"},
    };
    for (const PathCase& c : table) EXPECT_EQ(c.help, mgHelpPathFor(c.program)) << c.program;
}

TEST(HelpTest, BesideTheProgramFirstThenTheInstalledDataFolder)
{
    // Beside the program first, then ../share/porotta from the program's folder, with the .. kept
    // rather than resolved.
    const std::vector<std::string> expected{"/usr/local/bin/porotta.html",
                                            "/usr/local/bin/../share/porotta/porotta.html"};
    EXPECT_EQ(expected, mgHelpCandidates("/usr/local/bin/porotta"));
}

TEST(HelpTest, AFolderOfThatNameIsNotTheHelpPage)
{
    ScratchDir dir;
    const fs::path bin = dir.path() / "bin";
    const fs::path data = dir.path() / "share" / "porotta";
    // A directory with the page's name must not count as the page.
    fs::create_directories(bin / "porotta.html");  // a folder beside the program
    fs::create_directories(data);
    const std::string program = (bin / "porotta").string();
    EXPECT_FALSE(mgHelpFileExists((bin / "porotta.html").string()));
    EXPECT_EQ("", mgFindHelpFile(program));

    std::ofstream(data / "porotta.html") << "<html></html>";
    // The data-folder copy is found, in the same unresolved ../ form as the candidates.
    EXPECT_EQ(program.substr(0, program.rfind('/')) + "/../share/porotta/porotta.html",
              mgFindHelpFile(program));

    fs::remove(bin / "porotta.html");
    std::ofstream(bin / "porotta.html") << "<html></html>";
    // Once a real file lies beside the program it wins; an empty program path finds nothing.
    EXPECT_EQ((bin / "porotta.html").string(), mgFindHelpFile(program));
    EXPECT_EQ("", mgFindHelpFile(""));
}

}  // namespace
