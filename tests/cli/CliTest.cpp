#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "platform/SettingsStore.h"
#include "support/TestDirectory.h"

extern char** environ;

namespace {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built orvalis-cli with `args`, in the test's environment (its
// configuration folder included), from the program directory.
CliRun RunCli(const TestDirectory& dir, const std::vector<std::string>& args) {
    const std::string outPath = dir.Path() + "../stdout";
    const std::string errPath = dir.Path() + "../stderr";
    std::vector<std::string> all{ORVALIS_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.Path().c_str());
    pid_t pid = 0;
    CliRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadWholeFile(outPath);
    run.err = ReadWholeFile(errPath);
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The bundled data plus the ship fixtures, in a fresh program directory.
class Cli : public ::testing::Test {
  protected:
    Cli() {
        dir.CopyBundledData();
        for (const char* ship :
             {"warden.osf", "sable.osf", "cinder.osf", "lost.osf", "latin1.osf"}) {
            dir.CopyFixture(std::string("cli/") + ship);
        }
    }
    CliRun Invoke(std::vector<std::string> args) {
        args.insert(args.begin(), {"--dir", dir.Path()});
        return RunCli(dir, args);
    }
    void Remember(const char* systemName) {
        char name[kSettingsSize] = {};
        std::copy_n(systemName, std::char_traits<char>::length(systemName), name);
        ASSERT_TRUE(WriteRegistryValue(kSettingsKey, kSettingsValue, name, kSettingsSize));
    }

    TestDirectory dir;
};

TEST_F(Cli, SystemsListsEverySystemInOrderWithTheActiveMarked) {
    const CliRun run = Invoke({"systems"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "* Tidewake Concord (active)");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  Ashen Meridian"), lines.end());
    EXPECT_TRUE(Contains(run.out, "    author: The Orvalis sample rules"));
    EXPECT_TRUE(Contains(run.out, "    fleet Halvren Dominion\n"));
    EXPECT_TRUE(Contains(run.out, "Warden            Cruiser       55 points  4 hits (at most 8)"));
    EXPECT_TRUE(Contains(run.out, "Cinder            Escort        19 points  2 hits (at most 4)"));
}

TEST_F(Cli, SystemsMarksTheRememberedSystem) {
    Remember("ASHEN MERIDIAN");
    const CliRun run = Invoke({"systems"});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "  Tidewake Concord");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "* Ashen Meridian (active)"), lines.end());
}

TEST_F(Cli, PricePrintsWhatThePageShowsAfterLoadShip) {
    // Worked by hand from the bundled rules:
    //  warden: 55 hull + 6 shields + 4 turrets + 11 armor + 20 firepower
    //          (17.5 raised to 18, rounded up) + 5 special + 8 for a hit over
    //          base = 109, rounded up to 110.
    //  sable:  no System=, so the active system; speed 22 is off the scale (the
    //          hull's 30 is shown), armor "reinforced" is the rules' Reinforced:
    //          50 + 23 armor + 20 firepower (9 + 10 heavy-weapon rule) + fudge 7.
    //  cinder: Ashen Meridian, rounded down: 19 + 5 + 7 + 9 + 12 - 5 = 47 -> 45.
    const CliRun run = Invoke({"price", "warden.osf", "sable.osf", "cinder.osf"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "110\twarden.osf\n100\tsable.osf\n45\tcinder.osf\n");
}

TEST_F(Cli, PriceOfAFileWithoutSystemUsesTheRememberedOne) {
    Remember("Ashen Meridian");
    // Sable Compact is not an Ashen Meridian fleet.
    const CliRun run = Invoke({"price", "sable.osf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Contains(run.err, "\"Ashen Meridian\"")) << run.err;
}

TEST_F(Cli, PriceNamesAnUnknownFleetAndPricesTheOthers) {
    const CliRun run = Invoke({"price", "lost.osf", "warden.osf"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "110\twarden.osf\n");
    const std::vector<std::string> errors = Lines(run.err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "lost.osf")) << errors[0];
    EXPECT_TRUE(Contains(errors[0], "\"Ironvale Pact\"")) << errors[0];
}

TEST_F(Cli, PriceSystemOptionOverridesTheFile) {
    const CliRun other = Invoke({"price", "--system", "ashen meridian", "warden.osf"});
    EXPECT_EQ(other.status, 1);
    EXPECT_TRUE(Contains(other.err, "\"Halvren Dominion\"")) << other.err;

    const CliRun same = Invoke({"price", "--system", "Tidewake Concord", "warden.osf"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "110\twarden.osf\n");

    const CliRun unknown = Invoke({"price", "--system", "Nowhere Rules", "warden.osf"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(Lines(unknown.err).size(), 1u);
}

TEST_F(Cli, PriceJsonDescribesEveryFile) {
    const CliRun run = Invoke({"price", "--json", "sable.osf", "lost.osf", "latin1.osf"});
    EXPECT_EQ(run.status, 1);
    const nlohmann::json result = nlohmann::json::parse(run.out);
    ASSERT_TRUE(result.is_array());
    ASSERT_EQ(result.size(), 3u);

    const nlohmann::json& sable = result[0];
    EXPECT_EQ(sable["file"], "sable.osf");
    EXPECT_EQ(sable["name"], "Night Heron");
    EXPECT_EQ(sable["system"], "Tidewake Concord");
    EXPECT_EQ(sable["fleet"], "Sable Compact");
    EXPECT_EQ(sable["type"], "Corsair");
    EXPECT_EQ(sable["points"], 100);
    EXPECT_EQ(sable["unresolved"], (nlohmann::json{{"speed", "22"}, {"fudge", 7}}));

    EXPECT_TRUE(result[1]["points"].is_null());
    EXPECT_EQ(result[1]["unresolved"], (nlohmann::json{{"fleet", "Ironvale Pact"}}));

    // A Latin-1 name comes out as valid UTF-8.
    EXPECT_EQ(result[2]["name"], "\xC3\x89toile");
    EXPECT_EQ(result[2]["points"], 20);
    EXPECT_TRUE(result[2]["unresolved"].empty());
}

TEST_F(Cli, PriceOfAFileThatCannotBeReadIsAnError) {
    std::filesystem::create_directory(dir.File("folder.osf"));
    for (const char* file : {"missing.osf", "folder.osf"}) {
        SCOPED_TRACE(file);
        const CliRun run = Invoke({"price", file, "warden.osf"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "110\twarden.osf\n");
        const std::vector<std::string> errors = Lines(run.err);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Contains(errors[0], file));
    }
}

TEST_F(Cli, PriceNeverWritesTheSpecialsCatalogue) {
    // warden.osf carries a special the catalogue doesn't have yet.
    const std::string before = dir.Read("Specials.txt");
    ASSERT_FALSE(Contains(before, "Signal Relay"));
    EXPECT_EQ(Invoke({"price", "warden.osf"}).status, 0);
    EXPECT_EQ(dir.Read("Specials.txt"), before);
}

TEST_F(Cli, CheckOfCleanDataReportsNothing) {
    std::filesystem::remove(dir.File("sable.osf"));
    std::filesystem::remove(dir.File("lost.osf"));
    const CliRun run = Invoke({"check"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
}

TEST_F(Cli, CheckReportsEachFindingWithFileAndLine) {
    dir.CopyFixture("cli/broken.fls");
    const CliRun run = Invoke({"check"});
    EXPECT_EQ(run.status, 1);
    const std::string at = dir.Path();
    const std::vector<std::string> expected = {
        at + "broken.fls:3: unknown key 'Banner='",
        at + "broken.fls:4: [GroupBegin] has no [GroupEnd]: the section runs to the end of the "
             "file",
        at + "lost.osf:2: [Fleet]= \"Ironvale Pact\" is not a fleet of \"Tidewake Concord\"; the "
             "ship cannot be priced",
        at + "sable.osf:5: [Speed]= \"22\" is not on the speed scale of fleet \"Sable Compact\"; "
             "the page shows \"30\"",
        at + "sable.osf:12: [Fudge]= 7 is not one of the page's fudge entries (-20 to +20 in "
             "steps of 5); it is kept as it is",
    };
    EXPECT_EQ(Lines(run.out), expected);
}

TEST_F(Cli, CheckOfGivenFilesReadsEachByItsKind) {
    dir.CopyFixture("cli/broken.fdf");
    dir.CopyFixture("cli/broken.fls");
    dir.Write("Specials.txt", "Signal Relay,Extends command range,5\r\n" + std::string(40, 'x') +
                                  ",Too long a name,5\r\n");
    const CliRun run = Invoke({"check", "broken.fdf", "broken.fls", "Specials.txt", "warden.osf"});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.out);
    const auto startsWith = [&](const std::string& prefix) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(startsWith("broken.fdf:2: "), 1) << run.out;
    EXPECT_EQ(startsWith("broken.fdf:5: "), 1) << run.out;
    EXPECT_EQ(startsWith("broken.fls:3: "), 1) << run.out;
    EXPECT_EQ(startsWith("Specials.txt:2: "), 1) << run.out;
    EXPECT_EQ(startsWith("warden.osf"), 0) << run.out;
}

TEST_F(Cli, CheckRefusesFilesItCannotReadOrPlace) {
    for (const char* file : {"missing.osf", "notes.doc"}) {
        SCOPED_TRACE(file);
        dir.Write("notes.doc", "not ours");
        const CliRun run = Invoke({"check", file});
        EXPECT_EQ(run.status, 2);
        const std::vector<std::string> errors = Lines(run.err);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Contains(errors[0], file));
    }
}

TEST_F(Cli, HelpIsOfferedForEveryCommand) {
    const std::vector<std::vector<std::string>> cases = {
        {"--help"}, {"systems", "--help"}, {"price", "--help"}, {"check", "--help"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + " " + args.back());
        const CliRun run = Invoke(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(Contains(run.out, "Usage:"));
    }
    EXPECT_TRUE(Contains(Invoke({"price", "--help"}).out, "--json"));
}

TEST_F(Cli, BadUsageGivesOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"fly"}, "unknown command \"fly\""},
        {{}, "no command given"},
        {{"price"}, "FILE"},
        {{"systems", "extra"}, "unexpected argument \"extra\""},
        {{"--colour", "systems"}, "unknown option \"--colour\""},
        {{"price", "--system"}, "--system"},
        {{"card"}, "FILE"},
        {{"card", "warden.osf", "sable.osf"}, "unexpected argument \"sable.osf\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const CliRun run = Invoke(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        const std::vector<std::string> errors = Lines(run.err);
        ASSERT_EQ(errors.size(), 1u) << run.err;
        EXPECT_TRUE(Contains(errors[0], c.says)) << errors[0];
    }
}

// The card is the one the core builds; its format has tests of its own. Here:
// the file is priced as Load Ship prices it, and the exit status says how it went.
TEST_F(Cli, CardPrintsTheShipAsPricedAfterLoadShip) {
    const CliRun run = Invoke({"card", "warden.osf"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0], "Steadfast");
    EXPECT_EQ(lines[3], "Points: 110 (Tidewake Concord)");
    EXPECT_TRUE(Contains(run.out,
                         "- Broadside Lance Battery: Range/Speed 45, Firepower/Str 4, "
                         "Fire Arc Left/Right\n"));
    EXPECT_TRUE(Contains(run.out, "- Signal Relay: Extends command range by 10 cm (5 points)\n"));

    const CliRun markdown = Invoke({"card", "--markdown", "warden.osf"});
    EXPECT_EQ(markdown.status, 0);
    EXPECT_TRUE(Contains(markdown.out, "## Steadfast\n")) << markdown.out;
    EXPECT_TRUE(Contains(markdown.out, "**Points:** 110 (Tidewake Concord)\n"));
    EXPECT_TRUE(Contains(markdown.out, "| Signal Relay | Extends command range by 10 cm | 5 |\n"));
}

TEST_F(Cli, CardOfAShipThatCannotBePricedOrReadSaysWhy) {
    const CliRun lost = Invoke({"card", "lost.osf"});
    EXPECT_EQ(lost.status, 1);
    EXPECT_TRUE(Contains(lost.out, "Points: not priced under Tidewake Concord\n")) << lost.out;
    EXPECT_EQ(lost.err,
              "lost.osf: fleet \"Ironvale Pact\" is not in points system \"Tidewake "
              "Concord\"\n");

    const CliRun missing = Invoke({"card", "nowhere.osf"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "orvalis-cli: cannot read \"nowhere.osf\"\n");
}

TEST(CliStartUp, WithoutDefinitionFilesSaysSoAndFails) {
    TestDirectory dir;
    dir.Write("Halvren.fls", "Name=Only a fleet list\r\n");
    const CliRun run = RunCli(dir, {"--dir", dir.Path(), "systems"});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(kNoDefinitionFiles) + "\n");
}

TEST(CliStartUp, DirThatIsNoDirectoryIsAnError) {
    TestDirectory dir;
    const CliRun run = RunCli(dir, {"--dir", dir.Path() + "nowhere", "systems"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.err).size(), 1u);
}

}  // namespace
