/*
 * Runs the command-line program end to end and checks its results. Each test spawns the built
 * binary against a throwaway program directory that holds the bundled rules, ships and roster plus
 * fixtures. It then compares the exit status, stdout and stderr with hand-worked prices and exact
 * messages. The Cli fixture supplies the directory and puts --dir in front of every call;
 * CliImpact adds two rule versions beside that directory for the impact command; CliCheckMistakes
 * seeds its own clean set and breaks one line at a time. Across commands the tests expect status 0
 * when all is priced or checked cleanly, 1 when the rules cannot price something or check finds an
 * error, and 2 for usage errors and unreadable files. A few tests call the price and impact code
 * in-process instead, to put a failing file source or an in-memory edit in place.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "cli/PriceCommand.h"
#include "fleet/RulesImpact.h"
#include "platform/Settings.h"
#include "ship/Currency.h"
#include "support/FailingFiles.h"
#include "support/ScopedEnv.h"
#include "support/TestDirectory.h"

// Declared here because no header is required to declare it; it is passed to posix_spawn so the
// child inherits the test's environment, including any variable a ScopedEnv has set for the
// current test.
extern char** environ;

namespace {

// Result of one spawn. status stays -1 when posix_spawn itself fails, so a test expecting 0, 1 or
// 2 still fails visibly; out and err hold the captured streams byte for byte.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built orvalis-cli with `args`, in the test's environment (its
// configuration folder included), from the program directory.
CliRun RunCli(const TestDirectory& dir, const std::vector<std::string>& args) {
    // The captures go one level above the program directory (dir.Path() must end in a separator
    // for this concatenation), so they are not among the files the CLI finds in the folder that
    // --dir names.
    const std::string outPath = dir.Path() + "../stdout";
    const std::string errPath = dir.Path() + "../stderr";
    // argv[0] is the binary's path as the build provides it; posix_spawn does not search PATH, so
    // this must be a usable path on its own.
    std::vector<std::string> all{ORVALIS_CLI};
    all.insert(all.end(), args.begin(), args.end());
    // posix_spawn wants writable char pointers, which data() on the non-const strings gives; `all`
    // must outlive the spawn call because argv points into it, and the trailing null terminates
    // the list as exec requires.
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // O_TRUNC matters because every call in a test reuses the same two files: without it a shorter
    // output would keep the tail of the previous run.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The child changes into the program directory before exec, so relative arguments such as
    // "warden.osf" resolve inside the test folder while the test process keeps its own working
    // directory.
    posix_spawn_file_actions_addchdir_np(&actions, dir.Path().c_str());
    pid_t pid = 0;
    CliRun run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        // Blocks until the child ends. A normal exit yields its exit code; death by a signal is
        // reported as 128 plus the signal number, e.g. signal 11 gives 139, so a crash cannot pass
        // for 0, 1 or 2.
        waitpid(pid, &wstatus, 0);
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after the child has exited, so both files hold its complete output.
    run.out = ReadWholeFile(outPath);
    run.err = ReadWholeFile(errPath);
    return run;
}

// Splits on '\n' only, so a CR from CRLF output would stay at the end of each line. A trailing
// newline adds no empty element: "a\nb\n" gives {"a","b"}, "" gives {}, and "a\n\nb" keeps the
// blank middle line as "".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Plain substring test; an empty part matches any text.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The bundled data plus the ship fixtures, in a fresh program directory.
class Cli : public ::testing::Test {
  protected:
    // Every test gets its own fixture object and so a fresh directory: the bundled data plus five
    // cli fixtures. Tests that delete or overwrite files rely on this, because nothing they change
    // carries over to the next test.
    Cli() {
        dir.CopyBundledData();
        for (const char* ship :
             {"warden.osf", "sable.osf", "cinder.osf", "lost.osf", "latin1.osf"}) {
            dir.CopyFixture(std::string("cli/") + ship);
        }
    }
    // args is taken by value so the prefix can be inserted in place. "--dir" always comes first,
    // before the command, so even an empty argument list runs with the directory set, which the
    // "no command given" case relies on.
    CliRun Invoke(std::vector<std::string> args) {
        args.insert(args.begin(), {"--dir", dir.Path()});
        return RunCli(dir, args);
    }
    // Stores a chosen points system in the settings that the spawned CLI later reads; the systems
    // test shows that an all-capitals spelling selects "Ashen Meridian", so the lookup ignores
    // case.
    void Remember(const char* systemName) {
        ASSERT_TRUE(Settings().SetPointsSystemName(systemName));
    }

    // One temporary program directory per test; RunCli writes its capture files next to it.
    TestDirectory dir;
};

// A leading "* " and a trailing "(active)" mark the active system, while the other systems are
// indented two spaces. Ship rows are fixed-width columns, so their exact spacing is part of what
// is compared.
TEST_F(Cli, SystemsListsEverySystemInOrderWithTheActiveMarked) {
    const CliRun run = Invoke({"systems"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    // With no remembered choice, the first system listed is the active one; the next test shows
    // that the order stays the same when another system becomes active.
    EXPECT_EQ(lines[0], "* Tidewake Concord (active)");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  Ashen Meridian"), lines.end());
    EXPECT_TRUE(Contains(run.out, "    author: The Orvalis sample rules"));
    EXPECT_TRUE(Contains(run.out, "    fleet Halvren Dominion\n"));
    // Rows are compared with their padding, so widening a column breaks these checks; "at most 8"
    // is the hull's hit limit that misfit.osf's 999 hits exceed later.
    EXPECT_TRUE(Contains(run.out, "Warden            Cruiser       55 points  4 hits (at most 8)"));
    EXPECT_TRUE(Contains(run.out, "Cinder            Escort        19 points  2 hits (at most 4)"));
}

TEST_F(Cli, SystemsMarksTheRememberedSystem) {
    // Remembered under a spelling other than the system's own; the listing still prints the
    // system's own capitalisation.
    Remember("ASHEN MERIDIAN");
    const CliRun run = Invoke({"systems"});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    // Tidewake Concord keeps first place though no longer active: the order is the systems' order,
    // not active-first.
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
    // Output is one "points<TAB>file" line per file, in argument order, with nothing on stderr
    // when every file prices.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "110\twarden.osf\n100\tsable.osf\n45\tcinder.osf\n");
}

TEST_F(Cli, PriceOfAFileWithoutSystemUsesTheRememberedOne) {
    Remember("Ashen Meridian");
    // Sable Compact is not an Ashen Meridian fleet.
    const CliRun run = Invoke({"price", "sable.osf"});
    // Status 1 and an empty stdout: a ship the rules cannot price prints no points line, and the
    // error quotes the system's name, which shows that the remembered system was the one used.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Contains(run.err, "\"Ashen Meridian\"")) << run.err;
}

TEST_F(Cli, PriceNamesAnUnknownFleetAndPricesTheOthers) {
    const CliRun run = Invoke({"price", "lost.osf", "warden.osf"});
    // One bad file does not stop the rest: status is 1, warden.osf is still priced, and a single
    // error line names both the file and its unknown fleet.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "110\twarden.osf\n");
    const std::vector<std::string> errors = Lines(run.err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "lost.osf")) << errors[0];
    EXPECT_TRUE(Contains(errors[0], "\"Ironvale Pact\"")) << errors[0];
}

TEST_F(Cli, PriceSystemOptionOverridesTheFile) {
    // --system ignores case and overrides the system warden.osf names; its Halvren Dominion fleet
    // is not in Ashen Meridian, hence status 1 with that fleet in the error.
    const CliRun other = Invoke({"price", "--system", "ashen meridian", "warden.osf"});
    EXPECT_EQ(other.status, 1);
    EXPECT_TRUE(Contains(other.err, "\"Halvren Dominion\"")) << other.err;

    // Naming the file's own system gives the same 110 as giving no option.
    const CliRun same = Invoke({"price", "--system", "Tidewake Concord", "warden.osf"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "110\twarden.osf\n");

    const CliRun unknown = Invoke({"price", "--system", "Nowhere Rules", "warden.osf"});
    // An unknown system stops the run before any file is priced: status 2, nothing on stdout, one
    // error line.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(Lines(unknown.err).size(), 1u);
}

TEST_F(Cli, PriceJsonDescribesEveryFile) {
    // --json prints one array with an object per argument, in argument order, even for files that
    // fail; the status is still 1 because of lost.osf.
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
    // unresolved maps each field the rules could not take to its raw value: the speed stays the
    // file's string while the fudge is a number, so their JSON types are part of what is checked.
    EXPECT_EQ(sable["unresolved"], (nlohmann::json{{"speed", "22"}, {"fudge", 7}}));

    // An unpriced ship keeps its object, with points null, rather than being left out.
    EXPECT_TRUE(result[1]["points"].is_null());
    EXPECT_EQ(result[1]["unresolved"], (nlohmann::json{{"fleet", "Ironvale Pact"}}));

    // A Latin-1 name comes out as valid UTF-8.
    EXPECT_EQ(result[2]["name"], "\xC3\x89toile");
    EXPECT_EQ(result[2]["points"], 20);
    // When everything was read, unresolved is an empty object, which empty() accepts.
    EXPECT_TRUE(result[2]["unresolved"].empty());
}

TEST_F(Cli, PriceOfAFileThatCannotBeReadIsAnError) {
    // A directory with a ship-file name counts as unreadable, like a missing file: both give
    // status 2, warden.osf is still priced, and one error line names the bad argument.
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
    // The special must be absent beforehand, or an unchanged file would prove nothing; the whole
    // file is then compared byte for byte after pricing.
    ASSERT_FALSE(Contains(before, "Signal Relay"));
    EXPECT_EQ(Invoke({"price", "warden.osf"}).status, 0);
    EXPECT_EQ(dir.Read("Specials.txt"), before);
}

// The amounts in the first column of `lines`, summed exactly.
Currency SumOfFirstColumn(const std::vector<std::string>& lines) {
    Currency sum;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string amount;
        words >> amount;
        sum += ParseAmount(amount, ".");
    }
    return sum;
}

TEST_F(Cli, PriceExplainShowsEveryTermAddingUpToThePoints) {
    // lost.osf sits between the two ships; each priced file must still get its own heading and a
    // breakdown that closes with its total.
    const CliRun run = Invoke({"price", "--explain", "warden.osf", "lost.osf", "cinder.osf"});
    EXPECT_EQ(run.status, 1);  // lost.osf cannot be priced
    EXPECT_TRUE(Contains(run.err, "lost.osf")) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    const std::pair<const char*, int> ships[] = {
        {"warden.osf: 110 points under Tidewake Concord", 110},
        {"cinder.osf: 45 points under Ashen Meridian", 45}};
    for (const auto& [heading, points] : ships) {
        SCOPED_TRACE(heading);
        const auto first = std::find(lines.begin(), lines.end(), heading);
        ASSERT_NE(first, lines.end()) << run.out;
        // Each breakdown runs from the line after its heading to the first later line that ends in
        // "  Points". The size test comes first because for a line shorter than 8, size() - 8
        // would wrap and compare would throw.
        const auto total = std::find_if(first, lines.end(), [](const std::string& line) {
            return line.size() > 8 && line.compare(line.size() - 8, 8, "  Points") == 0;
        });
        ASSERT_NE(total, lines.end());
        // The total line is two spaces, the points, two spaces and the word, e.g. "  110  Points"
        // for warden.osf.
        EXPECT_EQ(*total, "  " + std::to_string(points) + "  Points");
        // The first term after the heading must be the hull.
        EXPECT_TRUE(Contains(*(first + 1), "  Hull: ")) << *(first + 1);
        // {first + 1, total} holds the term lines between heading and total, excluding both; their
        // amounts must add up exactly to the whole points, 110 for warden.osf and 45 for
        // cinder.osf.
        EXPECT_EQ(SumOfFirstColumn({first + 1, total}), Currency::FromWhole(points));
    }
    // The weapon system of the hand-worked example: 17.5 raised to 18.
    EXPECT_TRUE(Contains(run.out, "  Weapon fractions: 17.5 rounded up to 18\n")) << run.out;
}

TEST_F(Cli, PriceExplainJsonGivesEachFileItsBreakdown) {
    // With --explain and --json together, each object gains a breakdown array of {term, amount};
    // the amounts are strings, parsed here the same way as the text form.
    const CliRun run = Invoke({"price", "--explain", "--json", "sable.osf", "lost.osf"});
    EXPECT_EQ(run.status, 1);
    const nlohmann::json result = nlohmann::json::parse(run.out);
    ASSERT_EQ(result.size(), 2u);
    const nlohmann::json& sable = result[0];
    ASSERT_TRUE(sable["breakdown"].is_array());
    Currency sum;
    for (const nlohmann::json& term : sable["breakdown"]) {
        ASSERT_TRUE(term["term"].is_string());
        ASSERT_TRUE(term["amount"].is_string());
        sum += ParseAmount(term["amount"].get<std::string>(), ".");
    }
    // The string amounts must sum exactly to the integer points field.
    EXPECT_EQ(sum, Currency::FromWhole(sable["points"].get<int>()));
    EXPECT_EQ(sable["breakdown"][0]["term"], "Hull: Corsair");
    // The off-scale speed and the odd fudge are priced as the page prices them.
    EXPECT_TRUE(Contains(sable["breakdown"].dump(), "Speed: 30 cm")) << sable["breakdown"];
    // This raw-text match depends on nlohmann::json's default object type, which keeps keys sorted
    // ("amount" before "term"), and on dump() writing no spaces.
    EXPECT_TRUE(Contains(sable["breakdown"].dump(), R"({"amount":"7","term":"Fudge"})"));
    // A file that cannot be priced still has the key, with null; without --explain the key is
    // absent, which contains() tells apart from a null value.
    EXPECT_TRUE(result[1]["breakdown"].is_null());
    // Without --explain the objects stay as they were.
    const nlohmann::json plain =
        nlohmann::json::parse(Invoke({"price", "--json", "sable.osf"}).out);
    EXPECT_FALSE(plain[0].contains("breakdown"));
}

TEST_F(Cli, CompareShowsTwoBreakdownsSideBySide) {
    const CliRun run = Invoke({"compare", "warden.osf", "cinder.osf"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 5u);
    // The first two lines name A and B in argument order, each with design name, fleet and hull
    // type, points and the system it was priced under; cinder.osf keeps its own system, so the two
    // may differ.
    EXPECT_EQ(lines[0],
              "A: warden.osf: Steadfast (Halvren Dominion Warden), 110 points under Tidewake "
              "Concord");
    EXPECT_EQ(lines[1],
              "B: cinder.osf: Ash Wren (Ember Covenant Cinder), 45 points under Ashen "
              "Meridian");
    // Each row: name, A, B, B - A (right-aligned under their headings), then what
    // each design chose. Every difference is B - A, and each column adds up.
    const std::string& header = lines[3];
    // Columns are right-aligned, so the last character of each heading marks where its values end.
    // In a header "term  A  B  B - A", " A " is found at the space before A and +1 lands on A
    // itself; likewise for B; endDifference is start of "B - A" plus 4, its final A.
    const std::size_t endA = header.find(" A ") + 1;
    const std::size_t endB = header.find(" B ", endA) + 1;
    const std::size_t endDifference = header.find("B - A") + 4;
    ASSERT_EQ(header.substr(0, 4), "term");
    // Cuts the cell from `from` to `end` inclusive and keeps what follows its last space, which is
    // the right-aligned value. With no space, find_last_of gives npos and npos + 1 wraps to 0, so
    // the whole cell is kept.
    const auto lastWord = [](const std::string& line, std::size_t from, std::size_t end) {
        const std::string cell = line.substr(from, end + 1 - from);
        return cell.substr(cell.find_last_of(' ') + 1);
    };
    // "-" marks a term one design lacks and counts as zero; every other cell must be a decimal
    // amount.
    const auto amount = [](const std::string& text) {
        return text == "-" ? Currency{} : ParseAmount(text, ".");
    };
    Currency a, b;
    bool sawHull = false;
    // Rows start after the header (index 3) and stop before the last line, the Points total, which
    // is checked on its own below.
    for (std::size_t i = 4; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string cellA = lastWord(line, 0, endA);
        const std::string cellB = lastWord(line, endA + 1, endB);
        const Currency termA = amount(cellA);
        const Currency termB = amount(cellB);
        // Each row's difference must equal B minus A exactly; for the hull row, 19 - 55 = -36.
        EXPECT_EQ(amount(lastWord(line, endB + 1, endDifference)), termB - termA) << line;
        a += termA;
        b += termB;
        // rfind(prefix, 0) can match only at position 0, so it is a starts-with test.
        sawHull |= line.rfind("Hull ", 0) == 0 && cellA == "55" && cellB == "19";
    }
    EXPECT_TRUE(sawHull) << run.out;
    // The columns must add up to the totals of the heading lines, and the last line must show 45 -
    // 110 = -65.
    EXPECT_EQ(a, Currency::FromWhole(110));
    EXPECT_EQ(b, Currency::FromWhole(45));
    EXPECT_TRUE(Contains(lines.back(), "Points")) << lines.back();
    EXPECT_TRUE(Contains(lines.back(), "-65")) << lines.back();
}

TEST_F(Cli, CompareNeedsTwoShipsItCanPrice) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Every failure prints nothing on stdout. The status separates a ship the rules cannot price
    // (1) from an unreadable file or an unknown system (2), and the error names the cause.
    const Case cases[] = {
        {{"compare", "warden.osf", "lost.osf"}, 1, "\"Ironvale Pact\""},
        {{"compare", "missing.osf", "warden.osf"}, 2, "missing.osf"},
        {{"compare", "--system", "Nowhere Rules", "warden.osf", "cinder.osf"}, 2, "Nowhere Rules"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const CliRun run = Invoke(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
    }
    // Both under one system, as price --system would price them.
    const CliRun same =
        Invoke({"compare", "--system", "Tidewake Concord", "warden.osf", "sable.osf"});
    // sable.osf names no system, so under the option it prices at the same 100 as plain price
    // gives it.
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_TRUE(Contains(same.out, "100 points under Tidewake Concord")) << same.out;
}

TEST_F(Cli, PriceUnderEverySystemIsATableWithAColumnPerSystem) {
    // --every-system prints a tab-separated table with a column per loaded system in listing order
    // and "-" where a system cannot price the file; lost.osf gets one error line although both
    // systems fail it.
    const CliRun run = Invoke({"price", "--every-system", "warden.osf", "cinder.osf", "lost.osf"});
    EXPECT_EQ(run.status, 1);  // lost.osf: no system has its fleet
    EXPECT_EQ(run.out,
              "file\tTidewake Concord\tAshen Meridian\n"
              "warden.osf\t110\t-\n"
              "cinder.osf\t-\t45\n"
              "lost.osf\t-\t-\n");
    const std::vector<std::string> errors = Lines(run.err);
    ASSERT_EQ(errors.size(), 1u) << run.err;
    EXPECT_TRUE(Contains(errors[0], "lost.osf"));

    // A file is priced under each system whatever system it names.
    const CliRun json = Invoke({"price", "--every-system", "--json", "cinder.osf"});
    EXPECT_EQ(json.status, 0);
    // Each file carries a prices array, one entry per system in the same order, with points null
    // where that system cannot price it.
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(R"([{"file": "cinder.osf", "prices": [
                  {"system": "Tidewake Concord", "points": null},
                  {"system": "Ashen Meridian", "points": 45}]}])"));

    const CliRun missing = Invoke({"price", "--every-system", "missing.osf", "warden.osf"});
    // An unreadable file raises the status to 2; the table keeps only two lines, the header and
    // one row.
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(Lines(missing.out).size(), 2u);
}

TEST_F(Cli, CheckReportsASavedPriceTheRulesNoLongerGive) {
    // warden.osf costs 110 under the bundled rules.
    struct Case {
        const char* saved;
        const char* finding;  // "" for none
    };
    const Case cases[] = {
        {"100", "stale.osf:16: saved at 100 points, 110 now"},
        {"1", "stale.osf:16: saved at 1 point, 110 now"},
        {"110", ""},
        {"0", ""},  // saved before it was ever priced
    };
    std::string warden = dir.Read("warden.osf");
    // The fixture's saved points must read exactly "[Points]=0"; each case replaces those 10
    // characters in a copy, so warden.osf itself stays untouched.
    const std::size_t at = warden.find("[Points]=0");
    ASSERT_NE(at, std::string::npos);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        std::string stale = warden;
        stale.replace(at, 10, std::string("[Points]=") + c.saved);
        dir.Write("stale.osf", stale);
        // A finding names the file and its [Points]= line, says "point" for 1, and makes the
        // status 1; a saved 0 or the current 110 gives no output and status 0.
        const CliRun run = Invoke({"check", "stale.osf"});
        EXPECT_EQ(run.out, *c.finding ? std::string(c.finding) + "\n" : "");
        EXPECT_EQ(run.status, *c.finding ? 1 : 0);
    }
}

TEST_F(Cli, CheckOfCleanDataReportsNothing) {
    // sable.osf and lost.osf are the fixtures with findings (see the next test); without them the
    // bundled data and the other fixtures must check silently, so any finding on bundled data
    // fails here.
    std::filesystem::remove(dir.File("sable.osf"));
    std::filesystem::remove(dir.File("lost.osf"));
    // With no file arguments, check reads every file in the directory.
    const CliRun run = Invoke({"check"});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
}

TEST_F(Cli, CheckReportsEachFindingWithFileAndLine) {
    dir.CopyFixture("cli/broken.fls");
    const CliRun run = Invoke({"check"});
    EXPECT_EQ(run.status, 1);
    // Unasked-for files are reported with the directory path in front of their names; files given
    // as arguments are printed as given (next test).
    const std::string at = dir.Path();
    // The missing section end first; then what else the file says, and its fleet
    // that no loaded system has.
    const std::vector<std::string> expected = {
        at + "broken.fls:4: [GroupBegin] has no [GroupEnd]: the section runs to the end of the "
             "file",
        at + "broken.fls:3: unknown key 'Banner='",
        at + "broken.fls:2: Fleet= 'Lonely Fleet' is no fleet of any points system: its ship "
             "types cannot be checked",
        at + "lost.osf:2: [Fleet]= \"Ironvale Pact\" is not a fleet of \"Tidewake Concord\"; the "
             "ship cannot be priced",
        at + "sable.osf:5: [Speed]= \"22\" is not on the speed scale of fleet \"Sable Compact\"; "
             "the page shows \"30\"",
        at + "sable.osf:12: [Fudge]= 7 is not one of the page's fudge entries (-20 to +20 in "
             "steps of 5); it is kept as it is",
    };
    // The whole output is compared, wording and order both; within broken.fls the missing
    // [GroupEnd] comes before findings on earlier lines.
    EXPECT_EQ(Lines(run.out), expected);
}

TEST_F(Cli, CheckOfGivenFilesReadsEachByItsKind) {
    dir.CopyFixture("cli/broken.fdf");
    dir.CopyFixture("cli/broken.fls");
    // The catalogue is rewritten with CRLF lines; the first entry is valid and the second, with a
    // 40-character name, must draw a finding at its own line.
    dir.Write("Specials.txt", "Signal Relay,Extends command range,5\r\n" + std::string(40, 'x') +
                                  ",Too long a name,5\r\n");
    // Each file is read as the kind its extension or name gives: definitions, fleet list, specials
    // catalogue, ship; warden.osf must yield nothing.
    const CliRun run = Invoke({"check", "broken.fdf", "broken.fls", "Specials.txt", "warden.osf"});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.out);
    // Counts the lines that start with the prefix; each expected finding must appear exactly once,
    // so a duplicated report also fails.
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

// What the rules cannot price as a ship file means is named at its line, listed
// in --json and marked on the card; a file that holds no design says so.
TEST_F(Cli, ShipProblemsAreNamedByCheckPriceAndCard) {
    dir.CopyFixture("cli/misfit.osf");
    // Control bytes with no key lines and a file with no bytes are both reported as no ship file.
    dir.Write("garbage.osf", "\x01\x02 not a ship\r\n");
    dir.Write("empty.osf", "");
    const CliRun check = Invoke({"check", "misfit.osf", "garbage.osf", "empty.osf"});
    EXPECT_EQ(check.status, 1);
    // Each problem is tied to its line in misfit.osf; the weapon of unknown type is priced at 0
    // rather than refusing the whole ship.
    EXPECT_EQ(Lines(check.out),
              (std::vector<std::string>{
                  "misfit.osf:7: hits 999 are more than hull 'Warden' allows (8)",
                  "misfit.osf:12: weapon 1: type 'Railgun' is not a weapon type of fleet "
                  "'Halvren Dominion': the weapon costs 0",
                  "garbage.osf: not a ship file: it has no [Fleet]=, [Type]= or [Name]= line",
                  "empty.osf: not a ship file: it has no [Fleet]=, [Type]= or [Name]= line",
              }));

    const CliRun price = Invoke({"price", "--json", "misfit.osf"});
    const nlohmann::json ship = nlohmann::json::parse(price.out)[0];
    // Both problems appear in unresolved with their raw values; the weapon's key names its
    // position.
    EXPECT_EQ(ship["unresolved"], nlohmann::json({{"weapon 1 type", "Railgun"}, {"hits", 999}}));

    const CliRun card = Invoke({"card", "misfit.osf"});
    // card still succeeds and marks the problem with "(!)" in its notes and on the affected
    // weapon, while other weapons stay unmarked.
    EXPECT_EQ(card.status, 0);
    EXPECT_TRUE(Contains(card.out, "(!) weapon 1: type 'Railgun' is not a weapon type"))
        << card.out;
    EXPECT_TRUE(Contains(card.out, "- Broadside Railgun (!): ")) << card.out;
    EXPECT_TRUE(Contains(card.out, "- Broadside Lance Battery: ")) << card.out;

    const CliRun empty = Invoke({"price", "empty.osf"});
    // price of a file with no design gives status 1 and, on stderr, the same wording check uses.
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err,
              "empty.osf: not a ship file: it has no [Fleet]=, [Type]= or [Name]= line\n");
}

// Found: check listed every line of another kind of file as an unknown key
// before saying it is no ship file. It says what the file is, once.
TEST_F(Cli, CheckSaysOnceThatAFileIsNoShipFile) {
    // Thirty lines, each of which would be an unknown key in a ship file; the output must be a
    // single line with status 1.
    std::string text;
    for (int i = 0; i < 30; ++i) {
        text += "line " + std::to_string(i) + " of some other file\r\n";
    }
    dir.Write("Junk.osf", text);
    const CliRun check = Invoke({"check", "Junk.osf"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out,
              "Junk.osf: not a ship file: it has no [Fleet]=, [Type]= or [Name]= line\n");
}

// A ship file whose device fails part-way is not priced from what was read:
// price says why and prints no points (the command runs in-process, so the
// test can put a failing file source in place of the disk).
TEST_F(Cli, PriceOfAFileWhoseReadFailsPartWaySaysSo) {
    AppState app;
    app.programDirectory = dir.Path();
    // In-process: StartUp with read-only settings must report Ready before RunPrice is called;
    // ShutDown at the end is its pair.
    ASSERT_EQ(StartUp(app, SettingsAccess::ReadOnly), StartUpResult::Ready);
    PriceOptions options;
    options.files = {dir.File("warden.osf")};
    std::ostringstream whole;
    std::ostringstream noErrors;
    // RunPrice returns the exit status the CLI would give and writes to the two streams passed in;
    // this first run shows the file prices when read whole, so the later failure comes from the
    // read alone.
    ASSERT_EQ(RunPrice(app, options, whole, noErrors), 0) << noErrors.str();
    ASSERT_TRUE(Contains(whole.str(), "warden.osf")) << "it prices when read in full";

    // While `failing` is in scope, reading warden.osf fails part-way; the loop checks the text and
    // JSON forms under it.
    const FailingFileInPlace failing("warden.osf");
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json);
        options.json = json;
        std::ostringstream out;
        std::ostringstream err;
        // A partial read gives status 2 and one message with the full path and the cause, and the
        // output must not mention the ship at all, not even as an unpriced JSON entry.
        EXPECT_EQ(RunPrice(app, options, out, err), 2);
        EXPECT_EQ(err.str(), "orvalis-cli: cannot read \"" + dir.File("warden.osf") +
                                 "\": reading failed part-way\n");
        EXPECT_FALSE(Contains(out.str(), "warden")) << out.str();
    }
    ShutDown(app);
}

// Every mistake in a rules file makes check fail; two files of one name say
// which is used.
TEST_F(Cli, CheckFailsOnRulesMistakesAndNamesSharedSystemNames) {
    // Copy.fdf repeats Concord.fdf with one hull's points given with decimals, so its Name=
    // clashes with Concord.fdf's.
    const std::string rules = dir.Read("Concord.fdf");
    std::string copy = rules;
    // 9 is the length of "Points=55"; only its first occurrence is replaced.
    copy.replace(copy.find("Points=55"), 9, "Points=55.5");
    dir.Write("Copy.fdf", copy);
    // An empty definition file is a finding too, so check exits 1 although Concord.fdf itself is
    // sound.
    dir.Write("Empty.fdf", "");
    const CliRun run = Invoke({"check", "Concord.fdf", "Copy.fdf", "Empty.fdf"});
    EXPECT_EQ(run.status, 1);
    // The full output is compared, order included: within Copy.fdf the decimal finding comes
    // before the name clash even though the clash sits earlier in the file.
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "Copy.fdf:110: Points= '55.5' has decimals: read as 55 (hull points are whole "
                  "numbers)",
                  "Copy.fdf:30: Name= 'Tidewake Concord' is also the name of Concord.fdf: "
                  "Concord.fdf is the one used by name (ship files, rosters, the remembered "
                  "choice), Copy.fdf only when chosen in the list",
                  "Empty.fdf: empty: no line but blanks and comments, so it is not offered as a "
                  "points system",
              }));
}

TEST_F(Cli, CheckRefusesFilesItCannotReadOrPlace) {
    // A missing file and a file with an extension check does not know are both refused with status
    // 2 and one error line naming the file.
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

// The roster in the bundled data; several tests price it and expect a total of 1190 under a limit
// of 1200.
const char* const kSampleRoster = "Greyreach Patrol.ofr";

TEST_F(Cli, FleetPrintsEveryEntryTheTotalAndTheLimit) {
    const CliRun run = Invoke({"fleet", kSampleRoster});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Each entry is "points<TAB>label". A squadron line is count times class price (3 x 120 = 360,
    // 4 x 25 = 100), extras follow their commander, and the total is 95 + 20 + 25 + 0 + 10 + 360 +
    // 480 + 100 + 100 = 1190.
    EXPECT_EQ(run.out,
              "95\tLord of the Tide\n"
              "20\tLord of the Tide: Veteran Gunnery Crew\n"
              "25\tLord of the Tide: Tide Charts\n"
              "0\tHarbour Captain\n"
              "10\tHarbour Captain: Signal Kites\n"
              "360\tLine of Battle, squadron 1: 3 x Lamplighter\n"
              "480\tLine of Battle, squadron 2: 2 x Stormcrown\n"
              "100\tLantern Screen, squadron 1: 4 x Emberwick\n"
              "100\tLantern Screen, squadron 2: 4 x Emberwick\n"
              "total\t1190\n"
              "limit\t1200\n");
}

TEST_F(Cli, FleetNamesWhatBreaksTheListAndAChangedTotal) {
    dir.CopyFixture("fleet/broken.ofr");
    const CliRun run = Invoke({"fleet", "broken.ofr"});
    EXPECT_EQ(run.status, 1);
    // The saved-versus-current total goes to stderr, while the entries and the rule problems go to
    // stdout after the limit line; 40 + 25 + 240 + 35 = 340, over broken.ofr's limit of 300.
    EXPECT_EQ(run.err, "broken.ofr: saved at 300 points, 340 now\n");
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "40\tCommodore", "25\tCommodore: Tide Charts",
                  "240\tLine of Battle, squadron 1: 2 x Lamplighter",
                  "35\tLine of Battle, squadron 1: 1 x Swiftwater", "total\t340", "limit\t300",
                  "Commodore: Tide Charts needs limit level 2, Commodore has 1",
                  "Line of Battle, squadron 1: Swiftwater belongs to fleet Quorin Free Worlds, "
                  "the list is for Halvren Dominion",
                  "Line of Battle, squadron 2: no ships", "Lantern Screen: no squadron, at least 1",
                  "Total: 340 points, limit 300"}));
}

// A ship line the rules cannot take as written is a problem for both commands,
// at its line for check; a valid roster saved at 0 points is no finding.
TEST_F(Cli, FleetAndCheckAgreeOnShipLinesAndSavedTotals) {
    struct Case {
        const char* shipLine;
        int status;
        const char* problem;
    };
    const Case cases[] = {
        {"[Ship]=0,Lamplighter", 1,
         "Line of Battle, squadron 1: Lamplighter count 0 is outside 1 to 999; the total counts 0 "
         "ships"},
        {"[Ship]=1000,Lamplighter", 1,
         "Line of Battle, squadron 1: Lamplighter count 1000 is outside 1 to 999; the total "
         "counts 1000 ships"},
        {"[Ship]=3,", 1, "Line of Battle, squadron 1: ship 1 names no ship class"},
        // A count is wrong whether or not its class can be priced.
        {"[Ship]=0,Nowhere", 1,
         "Line of Battle, squadron 1: Nowhere count 0 is outside 1 to 999; the total counts 0 "
         "ships"},
        {"[Ship]=2, Lamplighter ", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shipLine);
        // The trailing space after the system name, and the spaces around " Lamplighter " in the
        // last case, must not cause a finding; the saved [Points]=0 must not either.
        dir.Write("edge.ofr", std::string("List=Halvren Home Fleet, Tidewake Concord \r\n"
                                          "[Commander]=Harbour Captain\r\n"
                                          "[Squadron]=Lantern Screen\r\n[Ship]=4,Emberwick\r\n"
                                          "[Squadron]=Line of Battle\r\n") +
                                  c.shipLine + "\r\n[Points]=0\r\n");
        const CliRun fleet = Invoke({"fleet", "edge.ofr"});
        const CliRun check = Invoke({"check", "edge.ofr"});
        EXPECT_EQ(fleet.status, c.status);
        EXPECT_EQ(check.status, c.status);
        EXPECT_EQ(fleet.err, "");
        // A clean roster prints nothing under check; fleet's stdout is not compared then because
        // it holds the roster listing.
        if (c.status == 0) {
            EXPECT_EQ(check.out, "");
        } else {
            EXPECT_TRUE(Contains(fleet.out, std::string(c.problem) + "\n")) << fleet.out;
            EXPECT_TRUE(Contains(check.out, std::string("edge.ofr:6: ") + c.problem + "\n"))
                << check.out;
        }
    }
}

// The bundled list states its limits: a broken one is a problem with its
// numbers; without a points limit the per-points ones are only noted.
TEST_F(Cli, FleetAndCheckHoldRostersToTheStatedLimits) {
    // A valid core: Harbour Captain, one Lantern Screen of four Emberwick and one Line of Battle
    // of two Lamplighter.
    const std::string head =
        "List=Halvren Home Fleet, Tidewake Concord\r\n[Commander]=Harbour Captain\r\n"
        "[Squadron]=Lantern Screen\r\n[Ship]=4,Emberwick\r\n"
        "[Squadron]=Line of Battle\r\n[Ship]=2,Lamplighter\r\n";
    // Limit=900 allows one Harbour Watch per full 500 points, 900 / 500 rounded down to 1, and two
    // are fielded; Contains leaves room for other problems of the empty squadrons.
    dir.Write("watch.ofr",
              "Limit=900\r\n" + head + "[Squadron]=Harbour Watch\r\n[Squadron]=Harbour Watch\r\n");
    const std::string watch =
        "Harbour Watch: 2 squadrons; at most 1 per full 500 points of a 900-point limit";
    const CliRun fleet = Invoke({"fleet", "watch.ofr"});
    EXPECT_EQ(fleet.status, 1);
    EXPECT_TRUE(Contains(fleet.out, "\n" + watch + "\n")) << fleet.out;
    const CliRun check = Invoke({"check", "watch.ofr"});
    EXPECT_EQ(check.status, 1);
    // check reports this roster-wide limit with the file name but no line number.
    EXPECT_TRUE(Contains(check.out, "watch.ofr: " + watch + "\n")) << check.out;

    // Without a Limit= line the limit prints as 0 and the per-points limits are skipped with a
    // notice; a notice alone keeps status 0.
    dir.Write("open.ofr", head);
    const CliRun open = Invoke({"fleet", "open.ofr"});
    EXPECT_EQ(open.status, 0);
    EXPECT_TRUE(Contains(open.out,
                         "limit\t0\nNo points limit is set, so the per-points limits of "
                         "Lord of the Tide and Harbour Watch are not checked\n"))
        << open.out;
    const CliRun openJson = Invoke({"fleet", "--json", "open.ofr"});
    const nlohmann::json result = nlohmann::json::parse(openJson.out);
    // JSON keeps notices apart from problems: problems is present as an empty array.
    EXPECT_EQ(result[0]["problems"], nlohmann::json::array());
    EXPECT_EQ(result[0]["notices"].size(), 1u);
    const CliRun openCheck = Invoke({"check", "open.ofr"});
    EXPECT_EQ(openCheck.status, 0);
    EXPECT_EQ(openCheck.out, "");

    // A notice is no problem wherever the roster is shown.
    const CliRun openSheet = Invoke({"sheet", "open.ofr"});
    EXPECT_EQ(openSheet.status, 0);
    EXPECT_FALSE(Contains(openSheet.out, "Problems")) << openSheet.out;
    EXPECT_TRUE(Contains(openSheet.out,
                         "\nNote: No points limit is set, so the per-points limits of "
                         "Lord of the Tide and Harbour Watch are not checked.\n"))
        << openSheet.out;
    // list --json shows the same roster as valid, with no problems and the one notice.
    const nlohmann::json listed = nlohmann::json::parse(Invoke({"list", "--json"}).out);
    bool found = false;
    for (const nlohmann::json& roster : listed["rosters"]) {
        if (roster["file"] == "open.ofr") {
            found = true;
            EXPECT_EQ(roster["valid"], true);
            EXPECT_EQ(roster["problems"], nlohmann::json::array());
            EXPECT_EQ(roster["notices"].size(), 1u);
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(Cli, CheckReportsAMalformedLimitLine) {
    // The fifth line, MaxPerPoints=1/500, is not in the "N per M" form; check reports it as
    // ignored with status 1.
    dir.Write("limits.fls",
              "Name=Limits\r\nFleet=Halvren Dominion\r\n[GroupBegin]\r\nName=Watch\r\n"
              "MaxPerPoints=1/500\r\nMaxShips=4\r\nShip=Warden\r\n[GroupEnd]\r\n");
    const CliRun run = Invoke({"check", "limits.fls"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "limits.fls:5: MaxPerPoints= '1/500' is not a number per a number of points, as in "
              "'1 per 500': ignored\n");
}

TEST_F(Cli, FleetJsonDescribesEveryRoster) {
    dir.CopyFixture("fleet/broken.ofr");
    // Two rosters in one array, in argument order.
    const CliRun run = Invoke({"fleet", "--json", kSampleRoster, "broken.ofr"});
    EXPECT_EQ(run.status, 1);
    const nlohmann::json result = nlohmann::json::parse(run.out);
    ASSERT_TRUE(result.is_array());
    ASSERT_EQ(result.size(), 2u);

    const nlohmann::json& sample = result[0];
    EXPECT_EQ(sample["file"], kSampleRoster);
    EXPECT_EQ(sample["list"], "Halvren Home Fleet, Tidewake Concord");
    EXPECT_EQ(sample["system"], "Tidewake Concord");
    EXPECT_EQ(sample["limit"], 1200);
    EXPECT_EQ(sample["total"], 1190);
    EXPECT_EQ(sample["saved"], 1190);
    EXPECT_EQ(sample["problems"], nlohmann::json::array());
    // A commander's points are its own, without extras: 95 here, with extras of 20 and 25 listed
    // separately by name.
    EXPECT_EQ(sample["commanders"][0],
              (nlohmann::json{{"rank", "Lord of the Tide"},
                              {"points", 95},
                              {"extras",
                               {{{"name", "Veteran Gunnery Crew"}, {"points", 20}},
                                {{"name", "Tide Charts"}, {"points", 25}}}}}));
    EXPECT_EQ(sample["squadrons"].size(), 4u);
    // squadrons[1] is the second Line of Battle squadron; the group name carries no squadron
    // number, and each ship entry gives the unit price and count times price, 2 x 240 = 480.
    EXPECT_EQ(sample["squadrons"][1],
              (nlohmann::json{
                  {"group", "Line of Battle"},
                  {"ships",
                   {{{"class", "Stormcrown"}, {"count", 2}, {"price", 240}, {"points", 480}}}}}));

    const nlohmann::json& broken = result[1];
    // total is what the rules give now and saved what the file stored; the five problems are the
    // rule problems fleet prints, not the saved-total mismatch.
    EXPECT_EQ(broken["total"], 340);
    EXPECT_EQ(broken["saved"], 300);
    EXPECT_EQ(broken["problems"].size(), 5u);
    EXPECT_EQ(broken["squadrons"][1]["ships"], nlohmann::json::array());
}

TEST_F(Cli, FleetUnderAnotherSystemOrNoneLoaded) {
    const CliRun other = Invoke({"fleet", "--system", "ashen meridian", kSampleRoster});
    EXPECT_EQ(other.status, 1);
    // The commanders still count; no ship class can be priced.
    EXPECT_TRUE(Contains(other.out, "total\t150\n")) << other.out;
    EXPECT_TRUE(Contains(other.out, "which points system \"Ashen Meridian\" does not have"))
        << other.out;
    EXPECT_TRUE(Contains(other.err, "saved at 1190 points, 150 now")) << other.err;

    const CliRun unknown = Invoke({"fleet", "--system", "Nowhere Rules", kSampleRoster});
    // An unknown system gives status 2, nothing on stdout and one error line, as for price.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(Lines(unknown.err).size(), 1u);
}

TEST_F(Cli, FleetOfRostersThatCannotBeReadIsAnError) {
    std::filesystem::create_directory(dir.File("folder.ofr"));
    // Errors come in argument order, one per unreadable roster, and each readable argument is
    // printed, even when repeated.
    const CliRun run = Invoke({"fleet", "missing.ofr", kSampleRoster, "folder.ofr", kSampleRoster});
    EXPECT_EQ(run.status, 2);
    const std::vector<std::string> errors = Lines(run.err);
    ASSERT_EQ(errors.size(), 2u) << run.err;
    EXPECT_TRUE(Contains(errors[0], "missing.ofr"));
    EXPECT_TRUE(Contains(errors[1], "folder.ofr"));
    // Several rosters: each under its name, a blank line between them.
    const std::vector<std::string> lines = Lines(run.out);
    // Each block for the sample roster is 12 lines: a "file" heading, nine entries, total and
    // limit; two blocks and one blank separator make 25, and the second block starts at index 13.
    ASSERT_EQ(lines.size(), 2u * 12 + 1);
    EXPECT_EQ(lines[0], std::string("file\t") + kSampleRoster);
    EXPECT_EQ(lines[12], "");
    EXPECT_EQ(lines[13], lines[0]);
}

TEST_F(Cli, CheckReportsRosterFindingsAtTheirLines) {
    dir.CopyFixture("fleet/broken.ofr");
    // The findings are not in line order, a roster-wide problem such as the missing Lantern Screen
    // has no line number, and the sample roster adds nothing.
    const CliRun run = Invoke({"check", "broken.ofr", kSampleRoster});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "broken.ofr:10: unknown key 'Banner='",
                  "broken.ofr: Lantern Screen: no squadron, at least 1",
                  "broken.ofr:4: Total: 340 points, limit 300",
                  "broken.ofr:6: Commodore: Tide Charts needs limit level 2, Commodore has 1",
                  "broken.ofr:9: Line of Battle, squadron 1: Swiftwater belongs to fleet Quorin "
                  "Free Worlds, the list is for Halvren Dominion",
                  "broken.ofr:11: Line of Battle, squadron 2: no ships",
                  "broken.ofr:12: saved at 300 points, 340 now"}));

    // A System= naming an unknown system falls back to the list's system with a finding, and an
    // unknown rank is reported at its line.
    dir.Write("odd.ofr",
              "List=Halvren Home Fleet, Tidewake Concord\r\nSystem=Elsewhere\r\n"
              "[Commander]=Admiral\r\n[Squadron]=Lantern Screen\r\n"
              "[Ship]=4,Emberwick\r\n[Squadron]=Line of Battle\r\n"
              "[Ship]=2,Lamplighter\r\n");
    EXPECT_EQ(Lines(Invoke({"check", "odd.ofr"}).out),
              (std::vector<std::string>{
                  "odd.ofr:2: System= \"Elsewhere\" is not a loaded points system; \"Tidewake "
                  "Concord\" prices the roster",
                  "odd.ofr:3: Admiral: \"Halvren Home Fleet, Tidewake Concord\" has no such "
                  "rank"}));
}

TEST_F(Cli, HelpIsOfferedForEveryCommand) {
    // Top-level --help and each command's --help must exit 0 and print a usage text.
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},           {"systems", "--help"}, {"price", "--help"},
        {"fleet", "--help"},  {"compare", "--help"}, {"check", "--help"},
        {"impact", "--help"}, {"sheet", "--help"},   {"list", "--help"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + " " + args.back());
        const CliRun run = Invoke(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(Contains(run.out, "Usage:"));
    }
    const std::string priceHelp = Invoke({"price", "--help"}).out;
    // price's help must name each of its three options.
    for (const char* option : {"--json", "--explain", "--every-system"}) {
        EXPECT_TRUE(Contains(priceHelp, option)) << option;
    }
}

// The Library page's rows: each ship as opening its file prices it (under the
// system it names), or all under --system; rosters as `fleet` prices them. A
// row without points still lists, and says why on stderr.
TEST_F(Cli, ListPrintsEveryShipAndRosterOfTheFolder) {
    // Drops the last tab-separated field of each line; a line without a tab stays whole, since
    // rfind gives npos and substr(0, npos) keeps everything, so the blank separator stays "".
    const auto rowsOf = [](const CliRun& run) {
        std::vector<std::string> rows;
        for (const std::string& line : Lines(run.out)) {
            // The last column, when the file changed, differs from run to run.
            rows.push_back(line.substr(0, line.rfind('\t')));
        }
        return rows;
    };
    const CliRun run = Invoke({"list"});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> rows = rowsOf(run);
    // Ship rows list class, fleet, type, points, system, saved and file; each ship is priced under
    // the system it names, so cinder.osf shows Ashen Meridian.
    const std::vector<std::string> expected = {
        "class\tfleet\ttype\tpoints\tsystem\tsaved\tfile",
        "Ash Wren\tEmber Covenant\tCinder\t45\tAshen Meridian\t\tcinder.osf",
        "Cinderwake\tEmber Covenant\tPyre Warden\t115\tAshen Meridian\t\tCinderwake.osf",
        "Emberwick\tHalvren Dominion\tLantern Skiff\t25\tTidewake Concord\t\tEmberwick.osf",
        "Lamplighter\tHalvren Dominion\tWarden\t120\tTidewake Concord\t\tLamplighter.osf",
    };
    // Only the first five rows and the last two are fixed; other ships of the folder fall between
    // them.
    ASSERT_GT(rows.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 5), expected);
    // The roster table has its own header; the sample roster is its only row and is valid.
    EXPECT_EQ(rows[rows.size() - 2], "roster\tlist\ttotal\tlimit\tstate\tfile");
    EXPECT_EQ(rows.back(),
              "Greyreach Patrol\tHalvren Home Fleet, Tidewake Concord\t1190\t1200\tvalid\t"
              "Greyreach Patrol.ofr");
    // Each price is the one `price` gives the file.
    EXPECT_EQ(Invoke({"price", "Cinderwake.osf"}).out, "115\tCinderwake.osf\n");

    // All under one system: a saved price it does not give stands beside.
    const CliRun under = Invoke({"list", "--system", "tidewake concord"});
    EXPECT_EQ(under.status, 0);
    // Forced under one system, Cinderwake cannot be priced: points shows "-", its saved 115 is
    // shown, and the reason goes to stderr while list still exits 0.
    EXPECT_EQ(rowsOf(under)[2],
              "Cinderwake\tEmber Covenant\tPyre Warden\t-\tTidewake Concord\t115\tCinderwake.osf");
    EXPECT_TRUE(Contains(under.err,
                         "Cinderwake.osf: fleet \"Ember Covenant\" is not in points "
                         "system \"Tidewake Concord\"\n"))
        << under.err;
    // An unknown system for list is status 2, as for the other commands.
    EXPECT_EQ(Invoke({"list", "--system", "Nowhere Rules"}).status, 2);

    const CliRun json = Invoke({"list", "--json"});
    EXPECT_EQ(json.status, 0);
    const nlohmann::json result = nlohmann::json::parse(json.out);
    EXPECT_EQ(result["system"], "Tidewake Concord");
    // One object per row of the text: the ships' and the rosters' header lines
    // and the blank line between them are not rows.
    EXPECT_EQ(result["ships"].size() + result["rosters"].size(), rows.size() - 3);
    EXPECT_EQ(result["ships"][1]["points"], 115);
    EXPECT_EQ(result["ships"][1]["system"], "Ashen Meridian");
    EXPECT_EQ(result["ships"][3]["points"], 120);
    EXPECT_EQ(result["rosters"][0]["total"], 1190);
    EXPECT_EQ(result["rosters"][0]["valid"], true);
    // changed is a timestamp string of fixed length; only its length is compared because its value
    // depends on when the fixture was copied.
    EXPECT_EQ(std::string(result["rosters"][0]["changed"]).size(),
              std::string("2026-12-14T16:10:12Z").size());
    const nlohmann::json cinder = nlohmann::json::parse(
        Invoke({"list", "--json", "--system", "Tidewake Concord"}).out)["ships"][1];
    // In JSON the unpriced ship has points null, keeps its saved price and gives a why text
    // without the file prefix used on stderr.
    EXPECT_EQ(cinder["points"], nullptr);
    EXPECT_EQ(cinder["saved"], 115);
    EXPECT_EQ(cinder["why"],
              "fleet \"Ember Covenant\" is not in points system \"Tidewake Concord\"");
}

// Whatever a read-only command is asked, it leaves no file or folder behind:
// not even the settings folder the window would make.
TEST_F(Cli, ReadOnlyCommandsCreateNothing) {
    // A config folder that does not exist yet, beside the program directory; ScopedEnv sets
    // XDG_CONFIG_HOME for this test, and the spawned CLI inherits it through environ.
    const std::string config = dir.Path() + "../fresh-config";
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.c_str());
    const std::vector<std::vector<std::string>> commands = {{"systems"},
                                                            {"price", "warden.osf"},
                                                            {"list"},
                                                            {"check"},
                                                            {"card", "warden.osf"},
                                                            {"compare", "warden.osf", "sable.osf"},
                                                            {"fleet", kSampleRoster},
                                                            {"sheet", kSampleRoster}};
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front());
        Invoke(args);
        // Checked after each command, so the trace names the first command that creates the
        // folder.
        EXPECT_FALSE(std::filesystem::exists(config));
    }
}

TEST_F(Cli, VersionIsPrinted) {
    const CliRun run = Invoke({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "orvalis-cli 1.0\n");
}

// A file that holds none of a roster's lines is refused as `fleet` and `sheet`
// refuse a file they cannot read, rather than shown as an empty roster.
TEST_F(Cli, FleetAndSheetRefuseAFileThatIsNoRoster) {
    // An empty .ofr and a ship file both hold no roster lines; fleet and sheet refuse both with
    // status 2, nothing on stdout and one exact message.
    dir.Write("empty.ofr", "");
    for (const char* command : {"fleet", "sheet"}) {
        for (const char* file : {"warden.osf", "empty.ofr"}) {
            SCOPED_TRACE(std::string(command) + " " + file);
            const CliRun run = Invoke({command, file});
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "orvalis-cli: \"" + std::string(file) +
                                   "\" is not a roster: it holds no roster lines\n");
        }
    }
}

TEST_F(Cli, BadUsageGivesOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each usage mistake gives status 2, nothing on stdout and exactly one stderr line containing
    // the fragment; the empty case still passes --dir through Invoke.
    const Case cases[] = {
        {{"fly"}, "unknown command \"fly\""},
        {{}, "no command given"},
        {{"price"}, "FILE"},
        {{"fleet"}, "FILE"},
        {{"systems", "extra"}, "unexpected argument \"extra\""},
        {{"--colour", "systems"}, "unknown option \"--colour\""},
        {{"price", "--system"}, "--system"},
        {{"card"}, "FILE"},
        {{"sheet"}, "FILE"},
        {{"card", "warden.osf", "sable.osf"}, "unexpected argument \"sable.osf\""},
        {{"price", "--every-system", "--system", "Tidewake Concord", "warden.osf"}, "excludes"},
        {{"price", "--every-system", "--explain", "warden.osf"}, "excludes"},
        {{"compare", "warden.osf"}, "B"},
        {{"list", "warden.osf"}, "unexpected argument \"warden.osf\""},
        {{"list", "--csv"}, "unknown option \"--csv\""},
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
    // The card's fourth line gives the points and the system they were priced under.
    EXPECT_EQ(lines[3], "Points: 110 (Tidewake Concord)");
    // Each weapon with its own points, as the cost breakdown has them.
    EXPECT_TRUE(Contains(run.out,
                         "- Broadside Lance Battery: Range/Speed 45, Firepower/Str 4, "
                         "Fire Arc Left/Right (16 points)\n"))
        << run.out;
    // Weapon points keep their fraction (1.5), so per-weapon figures need not be whole numbers.
    EXPECT_TRUE(Contains(run.out,
                         "- Turret Flak Screen: Range/Speed 15, Firepower/Str B, Fire Arc All "
                         "Round (1.5 points)\n"));
    EXPECT_TRUE(Contains(run.out, "- Signal Relay: Extends command range by 10 cm (5 points)\n"));

    // --markdown gives a level-two heading for the design, bold labels, and table rows for weapons
    // and specials.
    const CliRun markdown = Invoke({"card", "--markdown", "warden.osf"});
    EXPECT_EQ(markdown.status, 0);
    EXPECT_TRUE(Contains(markdown.out, "## Steadfast\n")) << markdown.out;
    EXPECT_TRUE(Contains(markdown.out, "**Points:** 110 (Tidewake Concord)\n"));
    EXPECT_TRUE(Contains(markdown.out, "| Broadside Lance Battery | 45 | 4 | Left/Right | 16 |\n"))
        << markdown.out;
    EXPECT_TRUE(Contains(markdown.out, "| Signal Relay | Extends command range by 10 cm | 5 |\n"));
}

TEST_F(Cli, CardOfAShipThatCannotBePricedOrReadSaysWhy) {
    // A ship the rules cannot price still gets its card, with a "not priced" points line, status 1
    // and the reason on stderr; an unreadable file gives status 2 and no card.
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

// The sheet is the roster sheet followed by every class's card exactly as
// `card` prints it, each with how many ships of it the fleet has.
TEST_F(Cli, SheetPrintsTheRosterAndTheCardOfEveryClass) {
    const CliRun run = Invoke({"sheet", kSampleRoster});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string sheet =
        "Greyreach Patrol\n"
        "Fleet list: Halvren Home Fleet, Tidewake Concord\n"
        "Points system: Tidewake Concord\n"
        "Total: 1190 / 1200 points\n"
        "\n"
        "Commanders:\n"
        "- Lord of the Tide (95 points), Leadership 9, Re-Rolls 2\n"
        "  - Veteran Gunnery Crew (20 points): One Lance Battery hits on 4+, not 5+; Lost when "
        "the flagship is crippled\n"
        "  - Tide Charts (25 points): Ignore the first drift roll of the battle; Ships within 20 "
        "cm may turn once more\n"
        "- Harbour Captain (0 points), Leadership 7\n"
        "  - Signal Kites (10 points): Once per battle, re-roll one failed order\n"
        "\n"
        "Squadrons:\n"
        "- Line of Battle, squadron 1 (360 points)\n"
        "  - 3 x Lamplighter, 120 points each\n"
        "- Line of Battle, squadron 2 (480 points)\n"
        "  - 2 x Stormcrown, 240 points each\n"
        "- Lantern Screen, squadron 1 (100 points)\n"
        "  - 4 x Emberwick, 25 points each\n"
        "- Lantern Screen, squadron 2 (100 points)\n"
        "  - 4 x Emberwick, 25 points each\n";
    // The roster part must match exactly, as a prefix of the output.
    ASSERT_EQ(run.out.substr(0, sheet.size()), sheet);

    std::string cards;
    // The rest must be each class's card exactly as card prints it, in the order the classes
    // appear in the squadrons, each after a "---" separator and followed by its count; Emberwick's
    // 8 is 4 + 4 from the two Lantern Screen squadrons.
    for (const auto& [file, ships] :
         {std::pair{"Lamplighter.osf", "3 ships"}, std::pair{"Stormcrown.osf", "2 ships"},
          std::pair{"Emberwick.osf", "8 ships"}}) {
        const CliRun card = Invoke({"card", file});
        ASSERT_EQ(card.status, 0) << file;
        cards += "\n---\n\n" + card.out + "\nIn the fleet: " + ships + "\n";
    }
    EXPECT_EQ(run.out.substr(sheet.size()), cards);

    const CliRun markdown = Invoke({"sheet", "--markdown", kSampleRoster});
    EXPECT_EQ(markdown.status, 0);
    for (const char* part :
         {"# Greyreach Patrol\n", "**Total:** 1190 / 1200 points\n",
          "| Lord of the Tide | 95 | Leadership 9, Re-Rolls 2 |\n",
          "| + Signal Kites | 10 | Once per battle, re-roll one failed order |\n",
          "| | 4 x Emberwick | 25 | 100 |\n", "## Lamplighter\n", "**In the fleet:** 8 ships\n"}) {
        EXPECT_TRUE(Contains(markdown.out, part)) << part << " in:\n" << markdown.out;
    }
}

TEST_F(Cli, SheetOfABrokenOrUnreadableRoster) {
    // The fixture is copied under a name with asterisks; sheet takes the roster's name from the
    // file name without its extension.
    dir.CopyFixture("fleet/broken.ofr", "Night *Raid*.ofr");
    const CliRun broken = Invoke({"sheet", "Night *Raid*.ofr"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "Night *Raid*.ofr: saved at 300 points, 340 now\n");
    EXPECT_TRUE(Contains(broken.out,
                         "\nProblems:\n- Commodore: Tide Charts needs limit level 2, "
                         "Commodore has 1\n"))
        << broken.out;
    // An empty squadron still shows with 0 points, and the Problems section follows the squadrons.
    EXPECT_TRUE(Contains(broken.out, "- Line of Battle, squadron 2 (0 points)\n\nProblems:"));
    // The roster's name comes from its file: in Markdown it is text, not emphasis.
    const CliRun markdown = Invoke({"sheet", "--markdown", "Night *Raid*.ofr"});
    // Markdown escapes each * with a backslash.
    EXPECT_TRUE(Contains(markdown.out, "# Night \\*Raid\\*\n")) << markdown.out;

    const CliRun missing = Invoke({"sheet", "nowhere.ofr"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "orvalis-cli: cannot read \"nowhere.ofr\"\n");
}

TEST(CliStartUp, WithoutDefinitionFilesSaysSoAndFails) {
    // A bare TestDirectory without the bundled data: with only a fleet list and no definition file
    // the CLI fails with exactly the kNoDefinitionFiles message; the status only has to be
    // non-zero.
    TestDirectory dir;
    dir.Write("Halvren.fls", "Name=Only a fleet list\r\n");
    const CliRun run = RunCli(dir, {"--dir", dir.Path(), "systems"});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(kNoDefinitionFiles) + "\n");
}

TEST(CliStartUp, DirThatIsNoDirectoryIsAnError) {
    TestDirectory dir;
    // A --dir that names no existing path gives status 2 and one error line.
    const CliRun run = RunCli(dir, {"--dir", dir.Path() + "nowhere", "systems"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.err).size(), 1u);
}

}  // namespace

// Two versions of the bundled Tidewake Concord beside the program directory:
// the second makes the Warden hull 5 points dearer.
class CliImpact : public Cli {
  protected:
    // Both versions are written outside the folder --dir names, so the CLI reaches them only
    // through the paths given to impact; only the first "Points=55" is changed.
    CliImpact() {
        const std::string rules = dir.Read("Concord.fdf");
        std::string dearer = rules;
        dearer.replace(dearer.find("Points=55"), 9, "Points=60");
        WriteBeside("old.fdf", rules);
        WriteBeside("new.fdf", dearer);
    }
    void WriteBeside(const std::string& name, const std::string& text) {
        // Binary mode keeps the bundled file's CRLF line ends; the temporary stream is flushed and
        // closed at the end of the statement.
        std::ofstream(dir.Path() + "../" + name, std::ios::binary) << text;
    }
    std::string Beside(const std::string& name) const { return dir.Path() + "../" + name; }
};

TEST_F(CliImpact, PricesEachShipAndRosterUnderBothVersions) {
    // impact takes the old version, then the new; changed prices make the status 1, while
    // comparing a version with itself gives 0 in the next test.
    const CliRun run = Invoke({"impact", "--explain", Beside("old.fdf"), Beside("new.fdf")});
    EXPECT_EQ(run.status, 1) << "a price changed";
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GT(lines.size(), 3u);
    // Columns: file, class, price before, price after, signed change and a note; a ship that
    // cannot be priced under either version is placed before the ones that change.
    EXPECT_EQ(lines[0], "file\tclass\tbefore\tafter\tchange\tnote");
    // Largest change first: a ship that loses its price, then the +5s.
    EXPECT_EQ(lines[1],
              "lost.osf\tWanderer\t-\t-\t-\tfleet \"Ironvale Pact\" is not in points system "
              "\"Tidewake Concord\"");
    // Lamplighter is a Warden-hull class (see the list test), so it costs 120 + 5 = 125.
    EXPECT_EQ(lines[2], "Lamplighter.osf\tLamplighter\t120\t125\t+5\thull +5");
    EXPECT_EQ(lines[3], "warden.osf\tSteadfast\t110\t115\t+5\thull +5");
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // An unchanged ship is still listed, with change 0 and an empty note.
    EXPECT_TRUE(has("Swiftwater.osf\tSwiftwater\t35\t35\t0\t"));
    // Ships of another system are not about this one; a ship naming none is.
    EXPECT_TRUE(Contains(run.out, "\nsable.osf\t")) << run.out;
    EXPECT_FALSE(Contains(run.out, "cinder.osf")) << run.out;
    EXPECT_FALSE(Contains(run.out, "Cinderwake.osf")) << run.out;
    // Every roster of the folder, with its total; three Wardens make it 15 dearer.
    EXPECT_TRUE(has("roster\tlist\tbefore\tafter\tchange\tnote"));
    // 1205 is over its limit of 1200: a problem it did not have.
    EXPECT_TRUE(
        has("Greyreach Patrol.ofr\tHalvren Home Fleet, Tidewake Concord\t1190\t1205\t+15\t"
            "new problem: Total: 1205 points, limit 1200"))
        << run.out;
    // Summary: 2 of the 9 ship files in scope change, both dearer; the one roster changes both
    // total and problems.
    EXPECT_EQ(lines.back(),
              "2 of 9 ship files change price (2 dearer; largest: Lamplighter +5); 1 of 1 roster "
              "changes total, 1 changes problems");

    const CliRun markdown = Invoke({"impact", "--markdown", Beside("old.fdf"), Beside("new.fdf")});
    // Without --explain the note cell is empty.
    EXPECT_TRUE(Contains(markdown.out, "| Lamplighter.osf | Lamplighter | 120 | 125 | +5 |  |\n"))
        << markdown.out;
    // The heading names the files by as much of their paths as tells them apart,
    // never the folders they were given in.
    EXPECT_EQ(Lines(markdown.out).at(0),
              "### Tidewake Concord (old.fdf) to Tidewake Concord (new.fdf)");
    // Two copies with the same base name in v1/ and v2/: the heading then needs one parent folder
    // each to tell them apart.
    for (const char* version : {"v1", "v2"}) {
        std::filesystem::create_directories(dir.Path() + "../" + version);
        WriteBeside(version + std::string("/Concord.fdf"), dir.Read("Concord.fdf"));
    }
    const CliRun sameName =
        Invoke({"impact", "--markdown", Beside("v1/Concord.fdf"), Beside("v2/Concord.fdf")});
    EXPECT_EQ(Lines(sameName.out).at(0),
              "### Tidewake Concord (v1/Concord.fdf) to Tidewake Concord (v2/Concord.fdf)");
}

TEST_F(CliImpact, NamedShipsJsonAndNothingChanged) {
    const CliRun same =
        Invoke({"impact", Beside("old.fdf"), Beside("old.fdf"), "Lamplighter.osf", "lost.osf"});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.out,
              "file\tclass\tbefore\tafter\tchange\tnote\n"
              "lost.osf\tWanderer\t-\t-\t-\tfleet \"Ironvale Pact\" is not in points system "
              "\"Tidewake Concord\"\n"
              "Lamplighter.osf\tLamplighter\t120\t120\t0\t\n"
              "\n"
              "0 of 2 ship files change price\n");

    const CliRun json = Invoke({"impact", "--json", Beside("old.fdf"), Beside("new.fdf"),
                                "Lamplighter.osf", "cinder.osf"});
    // JSON holds problems, ships and summary; named files are priced even when they name another
    // system.
    EXPECT_EQ(json.status, 1);
    const nlohmann::json result = nlohmann::json::parse(json.out);
    EXPECT_EQ(result["problems"], nlohmann::json::array());
    const nlohmann::json& rows = result["ships"];
    ASSERT_EQ(rows.size(), 2u);
    // Named, so priced: its Ashen Meridian fleet is not in Tidewake Concord.
    EXPECT_EQ(rows[0]["before"], nullptr);
    EXPECT_EQ(rows[0]["change"], nullptr);
    EXPECT_NE(rows[0]["note"].get<std::string>().find("is not in points system \"Tidewake "
                                                      "Concord\""),
              std::string::npos)
        << rows[0];
    // kind classifies the change, "dearer" here; summary uses "changes" for one file.
    EXPECT_EQ(rows[1], nlohmann::json({{"file", "Lamplighter.osf"},
                                       {"class", "Lamplighter"},
                                       {"before", 120},
                                       {"after", 125},
                                       {"change", 5},
                                       {"note", ""},
                                       {"kind", "dearer"}}));
    EXPECT_EQ(result["summary"],
              "1 of 2 ship files changes price (1 dearer; largest: Lamplighter +5)");
}

// A broken NEW makes ships cheaper: what is wrong with it comes first.
TEST_F(CliImpact, ReadProblemsOfEitherVersionComeFirst) {
    std::string broken = dir.Read("Concord.fdf");
    // Replaces the first "Points=110", 10 characters, with a word that reads as 0.
    broken.replace(broken.find("Points=110"), 10, "Points=sixty");
    WriteBeside("broken.fdf", broken);
    const CliRun run =
        Invoke({"impact", Beside("old.fdf"), Beside("broken.fdf"), "Lamplighter.osf"});
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GT(lines.size(), 2u);
    // The first output line names the broken file and its line; JSON gives the problem once, under
    // problems, with the bare message.
    EXPECT_NE(lines[0].find("broken.fdf:"), std::string::npos) << run.out;
    EXPECT_NE(lines[0].find(": Points= 'sixty' is not a number: read as 0"), std::string::npos);
    const CliRun json =
        Invoke({"impact", "--json", Beside("old.fdf"), Beside("broken.fdf"), "Lamplighter.osf"});
    const nlohmann::json problems = nlohmann::json::parse(json.out)["problems"];
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0]["message"], "Points= 'sixty' is not a number: read as 0");
}

// The Rules page's impact of an edit, made in memory, against the command on the
// same two versions saved as files.
TEST_F(CliImpact, AnEditInMemoryPricesAsImpactOnFiles) {
    const std::string saved = dir.Read("Concord.fdf");
    std::string renamed = saved;
    // Replaces "Fleet=Halvren Dominion", 22 characters, to rename the fleet.
    renamed.replace(renamed.find("Fleet=Halvren Dominion"), 22, "Fleet=Halvren Realm");
    // Four edits: the dearer hull, the renamed fleet, no change at all, and a file holding only a
    // Name= line.
    for (const std::string& edited : {ReadWholeFile(Beside("new.fdf")), renamed, saved,
                                      std::string("Name=Tidewake Concord\r\n")}) {
        WriteBeside("edited.fdf", edited);
        const CliRun run = Invoke({"impact", "--json", Beside("old.fdf"), Beside("edited.fdf")});
        // Every edit, even the nearly empty one, must run with no stderr.
        ASSERT_EQ(run.err, "");
        const auto figure = [](const nlohmann::json& points) {
            // Null points show as "-", so the file rows and the in-memory rows format alike.
            return points.is_null() ? std::string("-") : std::to_string(points.get<int>());
        };
        std::vector<std::string> fromFiles;
        const nlohmann::json report = nlohmann::json::parse(run.out);
        for (const nlohmann::json& ship : report.at("ships")) {
            fromFiles.push_back(ship["file"].get<std::string>() + "\t" + figure(ship["before"]) +
                                "\t" + figure(ship["after"]));
        }

        ShipPriceBook ships(dir.Path());
        // ImpactOfEdit gets the directory, the file name, the edited text and the system name, and
        // prices the folder's ships through a ShipPriceBook built on the same directory.
        const RulesEditImpact inMemory =
            ImpactOfEdit({dir.Path(), "Concord.fdf", edited, "Tidewake Concord", {}}, ships);
        std::vector<std::string> rows;
        for (const ShipImpact& ship : inMemory.impact.ships) {
            const auto shown = [](const std::optional<std::int32_t>& points) {
                return points ? std::to_string(*points) : std::string("-");
            };
            rows.push_back(ship.file + "\t" + shown(ship.before) + "\t" + shown(ship.after));
        }
        // Both lists are sorted before comparing, so only the rows must match, not their order.
        std::sort(fromFiles.begin(), fromFiles.end());
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, fromFiles) << run.out;
        EXPECT_GE(rows.size(), 6u) << "the bundled system's ships and the fixtures naming none";
    }
}

TEST_F(CliImpact, BadInputIsStatusTwo) {
    WriteBeside("empty.fdf", "; nothing here\r\n");
    // Each case is refused with status 2 and a message: a missing second version, a missing new
    // file, an old version holding only a comment, and a named ship that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {"impact", Beside("old.fdf")},
        {"impact", Beside("old.fdf"), Beside("missing.fdf")},
        {"impact", Beside("empty.fdf"), Beside("new.fdf")},
        {"impact", Beside("old.fdf"), Beside("new.fdf"), "missing.osf"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.back());
        const CliRun run = Invoke(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_FALSE(run.err.empty());
    }
}

namespace {

// A points system, fleet list, ship and roster of these tests' own that check
// passes without a word; each mistake breaks one line of one file (or the whole
// file) the way an author does, and check names it at that file's line with
// its severity. The mistakes read otherwise than written are errors (exit 1);
// a definition that leads nowhere is a warning (exit 0, 1 with --strict).
class CliCheckMistakes : public ::testing::Test {
  protected:
    CliCheckMistakes() {
        // Copies the four check/ fixtures, a set that checks with no output.
        for (const char* file : kFiles) {
            dir.CopyFixture(std::string("check/") + file);
        }
    }
    CliRun Check(bool strict = false) {
        // All four files are named, so the output holds only their findings; --strict goes before
        // them.
        std::vector<std::string> args{"--dir", dir.Path(), "check"};
        if (strict) {
            args.push_back("--strict");
        }
        args.insert(args.end(), std::begin(kFiles), std::end(kFiles));
        return RunCli(dir, args);
    }

    // A static constexpr data member is implicitly inline, so the array needs no definition
    // outside the class.
    static constexpr const char* kFiles[] = {"Skerry.fdf", "Skerry.fls", "Picket.osf", "Watch.ofr"};
    TestDirectory dir;
};

struct CheckMistake {
    const char* file;
    std::string line;         // lines of the file, the last line end left out; "" the whole file
    std::string replacement;  // what the author wrote instead
    std::string first;        // how check's first line starts: "file:line: [warning: ]..."
    std::size_t lines;        // every line check prints, follow-ons of the mistake included
    // Exit status of a plain check; a case expecting 0 is a warning, and is run again with
    // --strict expecting 1.
    int status;
};

// A text as Windows' "Unicode" saves it: UTF-16, little end first, with its mark.
std::string Utf16(const std::string& text) {
    // Each byte becomes one 16-bit unit with a zero high byte, after the FF FE byte-order mark;
    // this equals real UTF-16 only for ASCII text.
    std::string out = "\xFF\xFE";
    for (const char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

TEST_F(CliCheckMistakes, EachMistakeIsNamedAtItsFilesLineWithItsSeverity) {
    {
        // The unbroken set must pass even --strict with no output; otherwise every case below
        // would start with findings of its own.
        const CliRun clean = Check(true);
        ASSERT_EQ(clean.out, "");
        ASSERT_EQ(clean.err, "");
        ASSERT_EQ(clean.status, 0);
    }
    const std::string rules = dir.Read("Skerry.fdf");
    // Nine lines of the Warden hull as they stand in Skerry.fdf, whose lines end in LF; joining
    // them with CR alone mixes line ends within one file.
    const std::string wardenBlock =
        "Hull=2\nName=Warden\nPoints=100\nHits=4,0,8,5\nSpeedIndex=0\nSpeedMod=2\nTurnIndex=0\n"
        "TurnMod=2\nArc=Forward";
    std::string joined = wardenBlock;
    std::replace(joined.begin(), joined.end(), '\n', '\r');
    // 70 bytes, over the 63-byte limit: alone it makes a 70-byte name, and after "Skerry Rules"
    // (12 bytes) an 82-byte one.
    const std::string longName(70, 'x');
    const std::vector<CheckMistake> mistakes = {
        // The points system.
        {"Skerry.fdf", wardenBlock, joined,
         "Skerry.fdf:28: a CR alone does not end a line in a file whose lines end in LF: 9 lines "
         "from 'Hull=2' on are read as one",
         2, 1},
        {"Skerry.fdf", "Speed=15", "Speed=15,20,25",
         "Skerry.fdf:15: Speed= takes one value: '20,25' after the comma is ignored (one Speed= "
         "line for each speed)",
         1, 1},
        {"Skerry.fdf", "Range=45,1,3,N,N,Y,Y,*1", "Range=45,3,1,N,N,Y,Y,*1",
         "Skerry.fdf:46: Range= '45' runs from rating '3' to '1': the weakest goes first", 1, 1},
        {"Skerry.fdf", "Range=45,1,3,N,N,Y,Y,*1", "Range=30,1,3,N,N,Y,Y,*1",
         "Skerry.fdf:46: Range= '30' for ratings '1' to '3' is given twice (first at line 45)", 1,
         1},
        {"Skerry.fdf", "Weapon=GUN\nFleets=Skerry Guard", "Fleets=Skerry Guard\nWeapon=GUN",
         "Skerry.fdf:49: Fleets= given again for weapon 'LNC' (first at line 41) (a weapon's "
         "Fleets= goes below its Weapon= line)",
         2, 1},
        {"Skerry.fdf", "Author=Orvalis tests", "Author=\x93Orvalis tests\x94",
         "Skerry.fdf:2: Author= holds Windows-1252 curly quotes (bytes 0x93, 0x94)", 1, 1},
        {"Skerry.fdf", "Name=Gun Deck", "Name=" + longName,
         "Skerry.fdf:51: Name= value cut to 63 bytes (70 given, at most 63)", 1, 1},
        {"Skerry.fdf", "Name=Skerry Rules", "Name=Skerry Rules" + longName,
         "Skerry.fdf:1: Name= value cut to 63 bytes (82 given, at most 63)", 3, 1},
        {"Skerry.fdf", "Arc=Broadside\nHull=2", "Arc=Stern\nHull=2",
         "Skerry.fdf:27: warning: Arc= 'Stern' is no fire arc of any weapon type of fleet "
         "'Skerry Guard': it allows nothing",
         1, 0},
        // Alone in the folder, a definition file that cannot be read is named.
        {"Skerry.fdf", "", Utf16(rules), "Skerry.fdf: saved as UTF-16: every other byte is NUL", 1,
         2},
        {"Skerry.fdf", "", "", "Skerry.fdf: empty: no line but blanks and comments", 1, 2},
        // The fleet list.
        {"Skerry.fls", "MinShips=1", "MinShips=4",
         "Skerry.fls:29: MinShips=4 is above MaxShips=3 in group 'Line': no roster can keep both",
         2, 1},
        {"Skerry.fls", "Required=Picket", "Required=Lancer",
         "Skerry.fls:8: Required= 'Lancer' is no ship type of fleet 'Skerry Guard'", 2, 1},
        {"Skerry.fls", "Ship=Warden", "Ship=Lancer",
         "Skerry.fls:27: Ship= 'Lancer' is no ship type of fleet 'Skerry Guard'", 1, 1},
        {"Skerry.fls", "Ship=Picket", "Ship=Picket,Warden",
         "Skerry.fls:26: Ship= takes one value: 'Warden' after the comma is ignored", 1, 1},
        {"Skerry.fls", "", "\n", "Skerry.fls: empty: no line but blanks and comments", 2, 1},
        // The ship and the roster.
        // The roster that fields Picket says so on its entry too.
        {"Picket.osf", "[Speed]=15\r", "[Speed]=22\r",
         "Picket.osf:6: [Speed]= \"22\" is not on the speed scale", 2, 1},
        {"Watch.ofr", "[Commander]=Captain\r", "[Commander]=Admiral\r", "Watch.ofr:5: Admiral: ", 1,
         1},
    };
    for (const CheckMistake& mistake : mistakes) {
        SCOPED_TRACE(mistake.first);
        const std::string sound = dir.Read(mistake.file);
        std::string text = mistake.replacement;
        // An empty line field replaces the whole file; otherwise the first occurrence of the line,
        // which must be followed by LF, is replaced and that LF is kept.
        if (!mistake.line.empty()) {
            text = sound;
            const std::size_t at = text.find(mistake.line + "\n");
            ASSERT_NE(at, std::string::npos) << mistake.line;
            text.replace(at, mistake.line.size(), mistake.replacement);
        }
        dir.Write(mistake.file, text);
        const CliRun run = Check();
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_FALSE(lines.empty()) << run.err;
        // Only the start of the first line is compared, while lines counts every line printed,
        // follow-on findings included.
        EXPECT_EQ(lines[0].substr(0, mistake.first.size()), mistake.first) << run.out;
        EXPECT_EQ(lines.size(), mistake.lines) << run.out;
        EXPECT_EQ(run.status, mistake.status) << run.out << run.err;
        // A warning keeps status 0 unless --strict, which must turn it into 1.
        if (mistake.status == 0) {
            EXPECT_EQ(Check(true).status, 1) << "--strict fails on a warning";
        }
        // The sound text is restored so each case sees only its own mistake.
        dir.Write(mistake.file, sound);
    }
}

}  // namespace

// A version that renamed the Warden hull and the shields Lamplighter takes: its
// price stands on the first hull and no shields, and impact says so.
TEST_F(CliImpact, APriceOnWhatTheRulesLackIsNamedInEveryForm) {
    std::string lacking = dir.Read("Concord.fdf");
    // Renames the Warden hull and changes the shields entry so "1" no longer exists; Lamplighter,
    // a Warden class with shields "1", is then priced on another hull and without shields.
    lacking.replace(lacking.find("Name=Warden"), 11, "Name=Watchrock");
    lacking.replace(lacking.find("Shields=1,6"), 11, "Shields=Shroud,6");
    WriteBeside("lacking.fdf", lacking);
    const std::string hull =
        "ship type \"Warden\" is not in fleet \"Halvren Dominion\"; priced as \"Bastion "
        "Platform\"";
    const std::string shields =
        "shields \"1\" are not in points system \"Tidewake Concord\"; priced without shields";
    // "--plain" is not an option: it stands for the default text form, so no flag is inserted for
    // it.
    for (const char* form : {"--explain", "--markdown", "--json", "--plain"}) {
        SCOPED_TRACE(form);
        std::vector<std::string> args{"impact", Beside("old.fdf"), Beside("lacking.fdf")};
        if (std::string(form) != "--plain") {
            args.insert(args.begin() + 1, form);
        }
        const CliRun run = Invoke(args);
        EXPECT_EQ(run.status, 1) << run.err;
        if (std::string(form) == "--json") {
            const nlohmann::json result = nlohmann::json::parse(run.out);
            const nlohmann::json& ships = result["ships"];
            const auto found = std::find_if(ships.begin(), ships.end(), [](const auto& ship) {
                return ship["file"] == "Lamplighter.osf";
            });
            ASSERT_NE(found, ships.end());
            // Before the plain rows, whatever the size of its change.
            EXPECT_LT(found - ships.begin(), 3);
            const nlohmann::json& first = *found;
            // kind sets such ships apart from cheaper or dearer ones; the summary counts two of
            // them.
            EXPECT_EQ(first["kind"], "priced on what its rules lack");
            EXPECT_TRUE(Contains(first["note"], hull)) << first;
            EXPECT_TRUE(Contains(result["summary"], "(2 priced on what their rules lack)"))
                << result["summary"];
            continue;
        }
        // The drop from 120 to 85 is shown with the reason, and "cheaper" must not appear, since
        // such ships are counted apart.
        EXPECT_TRUE(Contains(run.out, "Lamplighter.osf" +
                                          std::string(std::string(form) == "--markdown"
                                                          ? " | Lamplighter | 120 | 85 | -35 | "
                                                          : "\tLamplighter\t120\t85\t-35\t") +
                                          hull))
            << run.out;
        EXPECT_TRUE(Contains(run.out, shields)) << run.out;
        EXPECT_TRUE(Contains(run.out, "(2 priced on what their rules lack)")) << run.out;
        EXPECT_FALSE(Contains(run.out, "cheaper")) << run.out;
        // The roster fielding it has a problem it did not have.
        EXPECT_TRUE(Contains(run.out,
                             "new problem: Line of Battle, squadron 1: Lamplighter is "
                             "not priced as designed"))
            << run.out;
    }
}

// A hull whose points are read as the largest number makes the total overflow:
// the 0 it gives is no price.
TEST_F(Cli, AnOverflowingTotalIsNoPrice) {
    std::string rules = dir.Read("Concord.fdf");
    // The loaded Concord.fdf itself is changed, at its first "Points=55", so Lamplighter's total
    // goes out of range.
    rules.replace(rules.find("Points=55"), 9, "Points=99999999999");
    dir.Write("Concord.fdf", rules);
    const CliRun plain = Invoke({"price", "Lamplighter.osf"});
    EXPECT_EQ(plain.status, 1);
    // The text form still prints 0 for the file, but with status 1 and a message on stderr, so the
    // 0 does not pass silently as a price.
    EXPECT_EQ(plain.out, "0\tLamplighter.osf\n");
    EXPECT_EQ(plain.err,
              "Lamplighter.osf: the total overflowed, too large for a price; it counts as 0\n");
    const CliRun json = Invoke({"price", "--json", "Lamplighter.osf"});
    EXPECT_EQ(json.status, 1);
    const nlohmann::json ship = nlohmann::json::parse(json.out)[0];
    EXPECT_EQ(ship["points"], 0);
    // JSON marks the case with overflowed true; a ship that prices normally has overflowed false,
    // so the field appears in both.
    EXPECT_EQ(ship["overflowed"], true);
    const CliRun fine = Invoke({"price", "--json", "Stormcrown.osf"});
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(nlohmann::json::parse(fine.out)[0]["overflowed"], false);
}
