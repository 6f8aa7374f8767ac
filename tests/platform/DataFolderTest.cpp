/*
 * Tests how ChooseProgramDirectory picks a folder from the three places in DataFolderPlaces. The
 * executable's folder is picked when it holds a .fdf points system. Otherwise the user's data
 * folder is picked, and it is created and filled with copies of the bundled files while it holds
 * no points system. Failures are described in the problem text, and the chosen directory falls
 * back as the failure cases spell out. SetDataFolderFaultHook returns an errno for a named step
 * and file, with 0 letting the step go ahead; the fixture clears it in TearDown. The last tests
 * check that CurrentDataFolderPlaces reads the environment, and check PrepareProgramDirectory.
 */
#include "platform/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ProgramDirectory.h"
#include "support/ScopedEnv.h"
#include "support/TestDirectory.h"

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Every entry of a folder by name, hidden ones too; none when it is missing.
Names Entries(const std::string& folder) {
    // Uses the error_code overloads, so a missing folder gives an empty list rather than an
    // exception; sorting lets the result be compared with the copied names.
    Names names;
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the sorted entries of the repository's data folder, which is the set a first start is
// expected to copy.
Names BundledNames() {
    return Entries(ORVALIS_DATA);
}

// An installed program's three places inside a temporary folder: the
// executable's folder (no data), the user's data folder (not yet there) and
// the bundled data (a copy of data/).
class DataFolderTest : public testing::Test {
  protected:
    // Leaves the bin folder empty and the user's folder uncreated, and copies data/ into the
    // bundled folder. The failure cases call it again for each case.
    void SetUp() override {
        places.executableDirectory = dir.File("usr/bin/");
        places.userDataFolder = dir.File("home/.local/share/Orvalis/");
        places.bundledData = dir.File("usr/share/orvalis/");
        fs::create_directories(places.executableDirectory);
        fs::create_directories(places.bundledData);
        for (const std::string& name : BundledNames()) {
            fs::copy_file(std::string(ORVALIS_DATA) + "/" + name, places.bundledData + name);
        }
    }
    void TearDown() override { SetDataFolderFaultHook({}); }

    // Each place ends with '/', so a name can simply be appended.
    std::string User(const std::string& name) const { return places.userDataFolder + name; }
    std::string Bundled(const std::string& name) const { return places.bundledData + name; }

  public:  // the failure cases arrange themselves through a reference
    TestDirectory dir;
    DataFolderPlaces places;
};

TEST_F(DataFolderTest, TheExecutablesFolderIsUsedWhenItHoldsAPointsSystem) {
    struct Case {
        const char* what;
        Names files;
        Names folders;
        bool portable;
    };
    // Only a regular file whose extension is .fdf in any case makes the copy portable; other data
    // files and a directory with that extension do not.
    const Case cases[] = {
        {"a bundled points system", {"Concord.fdf"}, {}, true},
        {"an extension in capitals", {"HOUSE.FDF"}, {}, true},
        {"ships and specials only", {"Swiftwater.osf", "Specials.txt", "Halvren.fls"}, {}, false},
        {"nothing", {}, {}, false},
        {"a folder named like a points system", {}, {"Odd.fdf"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty bin folder and no home, so an earlier case cannot affect
        // the exists check below.
        fs::remove_all(places.executableDirectory);
        fs::remove_all(dir.File("home"));
        fs::create_directories(places.executableDirectory);
        for (const std::string& name : c.files) {
            // Every file is a copy of Concord.fdf whatever its name, so only the name decides the
            // outcome.
            fs::copy_file(Bundled("Concord.fdf"), places.executableDirectory + name);
        }
        for (const std::string& name : c.folders) {
            fs::create_directory(places.executableDirectory + name);
        }

        const DataFolderChoice choice = ChooseProgramDirectory(places);

        EXPECT_EQ(choice.directory,
                  c.portable ? places.executableDirectory : places.userDataFolder);
        EXPECT_EQ(choice.problem, "");
        EXPECT_EQ(fs::exists(places.userDataFolder), !c.portable)
            << "a portable copy leaves the user's data folder alone";
    }
}

TEST_F(DataFolderTest, TheFirstStartCreatesTheDataFolderAndFillsItWithEveryBundledFile) {
    // This subfolder is not in data/, so it is absent from BundledNames; it must not show up in
    // the copies.
    fs::create_directory(Bundled("extras"));  // only files are copied
    // The new folder is expected to be 0700 even though umask 022 alone would give 0755; the files
    // are expected to be 0644.
    const mode_t mask = umask(022);

    const DataFolderChoice choice = ChooseProgramDirectory(places);
    umask(mask);

    EXPECT_EQ(choice.directory, places.userDataFolder);
    EXPECT_EQ(choice.problem, "");
    EXPECT_EQ(choice.copied, BundledNames());
    EXPECT_EQ(Entries(places.userDataFolder), BundledNames()) << "nothing else, no temporary file";
    for (const std::string& name : BundledNames()) {
        EXPECT_EQ(ReadWholeFile(User(name)), ReadWholeFile(Bundled(name))) << name;
        EXPECT_EQ(fs::status(User(name)).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read)
            << name << ": a plain file of the user's, writable for saving";
    }
    EXPECT_EQ(fs::status(places.userDataFolder).permissions() & fs::perms::all,
              fs::perms::owner_all)
        << "a new data folder is the user's alone";
}

TEST_F(DataFolderTest, NothingThatIsThereIsReplaced) {
    fs::create_directories(places.userDataFolder);
    const std::string mine = "Mine,Boarding party,5\r\n";
    dir.Write("home/.local/share/Orvalis/Specials.txt", mine);
    // A directory, a dangling link and a regular file, each named like a bundled file, must all be
    // left as they are.
    fs::create_directory(User("Swiftwater.osf"));
    fs::create_symlink(dir.File("nowhere"), User("Lamplighter.osf"));

    const DataFolderChoice first = ChooseProgramDirectory(places);

    EXPECT_EQ(first.problem, "");
    EXPECT_EQ(ReadWholeFile(User("Specials.txt")), mine);
    EXPECT_TRUE(fs::is_directory(User("Swiftwater.osf")));
    EXPECT_TRUE(fs::is_symlink(User("Lamplighter.osf")));
    EXPECT_FALSE(fs::exists(dir.File("nowhere"))) << "nothing written through the link";
    Names expected;
    for (const std::string& name : BundledNames()) {
        if (name != "Specials.txt" && name != "Swiftwater.osf" && name != "Lamplighter.osf") {
            expected.push_back(name);
        }
    }
    // Only the bundled names not already present are copied.
    EXPECT_EQ(first.copied, expected);

    // Once it holds a points system the folder is the user's: a ship they
    // deleted or changed stays as they left it.
    fs::remove(User("Cinderwake.osf"));
    dir.Write("home/.local/share/Orvalis/Weftmother.osf", "[Name]=Changed\r\n");
    const DataFolderChoice second = ChooseProgramDirectory(places);
    EXPECT_EQ(second.directory, places.userDataFolder);
    EXPECT_EQ(second.copied, Names{});
    EXPECT_FALSE(fs::exists(User("Cinderwake.osf")));
    EXPECT_EQ(ReadWholeFile(User("Weftmother.osf")), "[Name]=Changed\r\n");
}

TEST_F(DataFolderTest, AFolderEmptiedOfPointsSystemsIsFilledAgain) {
    ASSERT_EQ(ChooseProgramDirectory(places).problem, "");
    // Once every .fdf file is removed the folder holds no points system, so the next choice fills
    // it again. Only the missing names, here the two .fdf files, are copied, and the changed
    // Swiftwater.osf is kept.
    for (const std::string& name : ListFilesWithExtension(places.userDataFolder, ".fdf")) {
        fs::remove(User(name));
    }
    dir.Write("home/.local/share/Orvalis/Swiftwater.osf", "[Name]=Kept\r\n");

    const DataFolderChoice choice = ChooseProgramDirectory(places);

    EXPECT_EQ(choice.copied, (Names{"Concord.fdf", "Meridian.fdf"}));
    EXPECT_EQ(ReadWholeFile(User("Swiftwater.osf")), "[Name]=Kept\r\n");
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeOrFilledIsReportedAndTheBundledFilesAreRead) {
    struct Case {
        const char* what;
        std::function<void(DataFolderTest&)> arrange;
        enum { Bundled, User, Executable } directory;
        std::vector<std::string> problem;  // parts of the message, in order
        Names inUserFolder;
    };
    // The messages name the folders without a trailing '/'.
    const std::string user = dir.File("home/.local/share/Orvalis");
    const std::string bundled = dir.File("usr/share/orvalis");
    // This sentence is expected whenever the choice falls back to the bundled folder.
    const std::string readBundled = "Until that is fixed, Orvalis reads the bundled files in " +
                                    bundled + ", where it may not be able to save.";
    const Case cases[] = {
        {"the data folder's name is taken by a file",
         [](DataFolderTest& t) {
             fs::create_directories(t.dir.File("home/.local/share"));
             t.dir.Write("home/.local/share/Orvalis", "");
         },
         Case::Bundled,
         {"Orvalis could not create its data folder " + user + ": Not a directory.", readBundled},
         {}},
        {"a parent is a file",
         [](DataFolderTest& t) {
             fs::create_directories(t.dir.File("home/.local"));
             t.dir.Write("home/.local/share", "");
         },
         Case::Bundled,
         {"could not create its data folder " + user + ": Not a directory.", readBundled},
         {}},
        {"creating it is refused",
         [](DataFolderTest&) {
             SetDataFolderFaultHook([](std::string_view step, std::string_view) {
                 return step == "mkdir" ? EACCES : 0;
             });
         },
         Case::Bundled,
         {"could not create its data folder " + user + ": Permission denied.", readBundled},
         {}},
        {"there is no home",
         [](DataFolderTest& t) { t.places.userDataFolder.clear(); },
         Case::Bundled,
         {"Orvalis cannot tell where your data folder is: neither XDG_DATA_HOME nor HOME is set.",
          readBundled},
         {}},
        {"no home and no bundled data",
         [](DataFolderTest& t) {
             t.places.userDataFolder.clear();
             fs::remove_all(t.places.bundledData);
         },
         Case::Executable,
         {"cannot tell where your data folder is"},
         {}},
        {"the bundled data is missing",
         [](DataFolderTest& t) { fs::remove_all(t.places.bundledData); },
         Case::User,
         {"Orvalis found no bundled points systems in " + bundled +
          " to put into its data folder " + user + "."},
         {}},
        {"the disk fills while one points system is copied",
         [](DataFolderTest&) {
             SetDataFolderFaultHook([](std::string_view step, std::string_view name) {
                 // Only Concord.fdf's write fails. The other eleven files are copied and no
                 // partial Concord.fdf may remain; the user folder is still chosen, with
                 // Meridian.fdf among the copies.
                 return step == "write" && name == "Concord.fdf" ? ENOSPC : 0;
             });
         },
         Case::User,
         {"Orvalis could not copy Concord.fdf from " + bundled + " into its data folder " + user +
          ": No space left on device."},
         {"Cinderwake.osf", "Emberwick.osf", "Greyreach Patrol.ofr", "Halvren.fls",
          "Lamplighter.osf", "Meridian.fdf", "Nightfall Sovereign.osf", "Specials.txt",
          "Stormcrown.osf", "Swiftwater.osf", "Weftmother.osf"}},
        {"no points system can be copied",
         [](DataFolderTest&) {
             SetDataFolderFaultHook([](std::string_view step, std::string_view name) {
                 // Names ending in 'f' fail at "link" and all others at "open", so every copy
                 // fails. The message lists all twelve names, sorted, joined by commas and a final
                 // "and".
                 return step == (name.back() == 'f' ? "link" : "open") ? EIO : 0;
             });
         },
         Case::Bundled,
         {"Orvalis could not copy Cinderwake.osf, Concord.fdf, Emberwick.osf, Greyreach "
          "Patrol.ofr, Halvren.fls, Lamplighter.osf, Meridian.fdf, Nightfall Sovereign.osf, "
          "Specials.txt, Stormcrown.osf, Swiftwater.osf and Weftmother.osf from " +
              bundled + " into its data folder " + user + ": Input/output error.",
          readBundled},
         {}},
    };
    // Each case clears the hook and rebuilds both trees through SetUp, because an arrange step may
    // have removed or blocked a folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDataFolderFaultHook({});
        fs::remove_all(dir.File("home"));
        fs::remove_all(dir.File("usr"));
        DataFolderTest::SetUp();
        c.arrange(*this);

        const DataFolderChoice choice = ChooseProgramDirectory(places);

        const std::string expected = c.directory == Case::Bundled ? places.bundledData
                                     : c.directory == Case::User  ? places.userDataFolder
                                                                  : places.executableDirectory;
        EXPECT_EQ(choice.directory, expected);
        // Each part is searched for after the end of the previous match, so the parts must appear
        // in order. After a miss, the position stays put so the later parts are still checked.
        std::size_t from = 0;
        for (const std::string& part : c.problem) {
            const std::size_t at = choice.problem.find(part, from);
            EXPECT_NE(at, std::string::npos)
                << "\"" << part << "\" in \"" << choice.problem << "\"";
            from = at == std::string::npos ? from : at + part.size();
        }
        // This check is skipped when the user folder is not a directory, as when a file has taken
        // its name.
        if (fs::is_directory(places.userDataFolder)) {
            EXPECT_EQ(Entries(places.userDataFolder), c.inUserFolder)
                << "no half file, no temporary file";
            EXPECT_EQ(choice.copied, c.inUserFolder);
        }
    }
}

TEST_F(DataFolderTest, ThePlacesComeFromTheEnvironmentAndTheExecutablesFolder) {
    struct Case {
        const char* dataHome;
        const char* home;
        std::string userFolder;
    };
    // An absolute XDG_DATA_HOME is used as given. When it is unset, empty or relative, the folder
    // is taken under HOME/.local/share.
    const Case cases[] = {
        {"/srv/data", "/home/player", "/srv/data/Orvalis/"},
        {nullptr, "/home/player", "/home/player/.local/share/Orvalis/"},
        {"", "/home/player", "/home/player/.local/share/Orvalis/"},
        {"relative/data", "/home/player", "/home/player/.local/share/Orvalis/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome != nullptr ? c.dataHome : "(unset)");
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(CurrentDataFolderPlaces().userDataFolder, c.userFolder);
    }

    const DataFolderPlaces places = CurrentDataFolderPlaces();
    EXPECT_EQ(places.executableDirectory, ExecutableDirectory());
    // The expected bundled path is built with parent_path, so it holds no "..".
    const fs::path prefix = fs::path(ExecutableDirectory()).parent_path().parent_path();
    EXPECT_EQ(places.bundledData, (prefix / "share/orvalis/").string())
        << "beside bin/ in the installed layout, without a '..' in a message";
}

TEST(PrepareProgramDirectory, AGivenDirectoryIsUsedAsItIsElseTheDataFolderIsChosen) {
    TestDirectory dir;
    const std::string dataHome = dir.File("share");
    fs::create_directories(dataHome);
    const ScopedEnv env("XDG_DATA_HOME", dataHome.c_str());

    // A given directory gets a trailing '/' and is used as it is; nothing is created under the
    // data home.
    const DataFolderChoice given = PrepareProgramDirectory(dataHome + "/given");
    EXPECT_EQ(given.directory, dataHome + "/given/");
    EXPECT_TRUE(given.problem.empty());
    EXPECT_FALSE(fs::exists(dataHome + "/Orvalis")) << "nothing is made for a given directory";

    // The tests' folder holds no points system and no installed share folder.
    const DataFolderChoice chosen = PrepareProgramDirectory();
    // XDG_DATA_HOME points at the temporary share folder, so the chosen folder is share/Orvalis/
    // inside it.
    EXPECT_EQ(chosen.directory, dataHome + "/Orvalis/");
    EXPECT_NE(chosen.problem.find("found no bundled points systems"), std::string::npos)
        << chosen.problem;
}

}  // namespace
