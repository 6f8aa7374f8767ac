#include "workspace/Workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rules/Lookups.h"
#include "support/TestDirectory.h"

namespace {

// The bundled data (Tidewake Concord the default, Ashen Meridian the other
// system), a workspace on it, and every event its listeners hear, as text.
class WorkspaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.CopyBundledData();
        app.programDirectory = dir.Path();
        ASSERT_EQ(StartUp(app), StartUpResult::Ready);
        ASSERT_EQ(app.activeSystem->name.str(), "Tidewake Concord");
        workspace = std::make_unique<Workspace>(app);
        subscription = workspace->Subscribe(
            [this](const WorkspaceEvent& event) { heard.push_back(Describe(event)); });
    }
    void TearDown() override {
        workspace.reset();
        ShutDown(app);
    }

    std::string Describe(const WorkspaceEvent& event) const {
        using Kind = WorkspaceEvent::Kind;
        static const char* const kinds[] = {"reloaded", "default", "system",
                                            "renamed",  "deleted", "written"};
        std::string text = kinds[static_cast<int>(event.kind)];
        if (event.document) {
            text += *event.document == DocumentKind::Ship ? " ship" : " roster";
        }
        const auto name = [](const std::string& path) {
            return std::filesystem::path(path).filename().string();
        };
        if (!event.path.empty()) {
            text += " " + name(event.path);
        }
        if (event.kind == Kind::FileRenamed) {
            text += " -> " + name(event.newPath);
        }
        return text;
    }

    PointsSystem* System(std::string_view name) {
        return FindPointsSystem(name, app.pointsSystems);
    }
    std::string SystemOf(const PointsSystem* system) const {
        return system != nullptr ? system->name.str() : "<none>";
    }
    ShipDocument& Ship() { return workspace->Ship(); }
    RosterDocument& Roster() { return workspace->Roster(); }
    bool Contains(const std::string& file, const std::string& text) const {
        return dir.Read(file).find(text) != std::string::npos;
    }

    TestDirectory dir;
    AppState app;
    std::unique_ptr<Workspace> workspace;
    WorkspaceSubscription subscription;
    std::vector<std::string> heard;
};

// Cinderwake (Ashen Meridian) open on Ships; Tidewake Concord chosen on Fleets.
// The design keeps its system and price, and saving writes both as they were.
TEST_F(WorkspaceTest, ChoosingASystemForTheRosterLeavesTheOpenDesignAsItWas) {
    ASSERT_TRUE(Ship().Open(dir.File("Cinderwake.osf")));
    ASSERT_EQ(SystemOf(Ship().System()), "Ashen Meridian");
    EXPECT_EQ(SystemOf(app.activeSystem), "Tidewake Concord") << "loading changes no default";
    const std::optional<std::int32_t> price = Ship().Points();
    ASSERT_TRUE(price.has_value());

    workspace->ChooseSystem(DocumentKind::Roster, System("Tidewake Concord"));
    EXPECT_EQ(SystemOf(Ship().System()), "Ashen Meridian");
    EXPECT_EQ(Ship().Points(), price);
    EXPECT_FALSE(Ship().IsModified());
    EXPECT_TRUE(Ship().SavesAPrice());
    EXPECT_EQ(heard, (std::vector<std::string>{"default", "system roster"}));

    ASSERT_TRUE(workspace->SaveShip());
    EXPECT_TRUE(Contains("Cinderwake.osf", "System=Ashen Meridian\r\n"));
    EXPECT_TRUE(Contains("Cinderwake.osf", "[Points]=" + std::to_string(*price) + "\r\n"));
}

// The Points System command on the design's own page: one step of its Undo,
// and a design it cannot price is not one the question offers to save.
TEST_F(WorkspaceTest, ChoosingASystemForTheDesignIsAStepOfItsOwnHistory) {
    ASSERT_TRUE(Ship().Open(dir.File("Cinderwake.osf")));
    const std::optional<std::int32_t> price = Ship().Points();

    workspace->ChooseSystem(DocumentKind::Ship, System("Tidewake Concord"));
    EXPECT_EQ(SystemOf(Ship().System()), "Tidewake Concord");
    EXPECT_EQ(SystemOf(app.activeSystem), "Tidewake Concord");
    EXPECT_EQ(Ship().Points(), std::nullopt);
    EXPECT_TRUE(Ship().IsModified());
    EXPECT_FALSE(Ship().SavesAPrice());
    ASSERT_TRUE(Ship().CanUndo());
    EXPECT_EQ(Ship().Steps().UndoName(), "Change Points System");

    Ship().Undo();
    EXPECT_EQ(SystemOf(Ship().System()), "Ashen Meridian");
    EXPECT_EQ(Ship().Points(), price);
    EXPECT_FALSE(Ship().IsModified());
    EXPECT_EQ(SystemOf(app.activeSystem), "Tidewake Concord") << "Undo is the design's alone";
}

// Greyreach Patrol (Tidewake Concord) open on Fleets; Weftmother (Ashen
// Meridian) loaded on Ships. The roster keeps its system, total and file.
TEST_F(WorkspaceTest, LoadingADesignOfAnotherSystemLeavesTheOpenRosterAsItWas) {
    ASSERT_TRUE(Roster().OpenFile(dir.File("Greyreach Patrol.ofr")));
    ASSERT_EQ(Roster().Costs().total, 1190);

    ASSERT_TRUE(Ship().Open(dir.File("Weftmother.osf")));
    ASSERT_EQ(SystemOf(Ship().System()), "Ashen Meridian");
    EXPECT_EQ(SystemOf(Roster().System()), "Tidewake Concord");
    EXPECT_EQ(Roster().Costs().total, 1190);
    EXPECT_TRUE(Roster().SystemPricesIt());
    EXPECT_FALSE(Roster().IsModified());

    ASSERT_TRUE(workspace->SaveRoster(Roster().Path()));
    EXPECT_TRUE(Contains("Greyreach Patrol.ofr", "System=Tidewake Concord\r\n"));
    EXPECT_TRUE(Contains("Greyreach Patrol.ofr", "[Points]=1190\r\n"));
}

// And the other way: opening a Tidewake roster does not re-tag an open Ashen design.
TEST_F(WorkspaceTest, OpeningARosterOfAnotherSystemLeavesTheOpenDesignAsItWas) {
    ASSERT_TRUE(Ship().Open(dir.File("Weftmother.osf")));
    const std::optional<std::int32_t> price = Ship().Points();
    ASSERT_TRUE(Roster().OpenFile(dir.File("Greyreach Patrol.ofr")));
    EXPECT_EQ(SystemOf(Ship().System()), "Ashen Meridian");
    EXPECT_EQ(Ship().Points(), price);
    EXPECT_FALSE(Ship().IsModified());
    EXPECT_TRUE(heard.empty());
}

// The roster's own Points System command: a step of its Undo; under a system
// without the list's fleet it is no roster to offer saving.
TEST_F(WorkspaceTest, ChoosingASystemForTheRosterIsAStepOfItsOwnHistory) {
    ASSERT_TRUE(Roster().OpenFile(dir.File("Greyreach Patrol.ofr")));
    ASSERT_TRUE(Ship().Open(dir.File("Lamplighter.osf")));

    workspace->ChooseSystem(DocumentKind::Roster, System("Ashen Meridian"));
    EXPECT_EQ(Roster().Value().system, "Ashen Meridian");
    EXPECT_FALSE(Roster().SystemPricesIt());
    EXPECT_TRUE(Roster().IsModified());
    EXPECT_EQ(Roster().UndoName(), "Change Points System");
    EXPECT_EQ(SystemOf(Ship().System()), "Tidewake Concord") << "the design is not the roster's";

    Roster().Undo();
    EXPECT_EQ(Roster().Value().system, "Tidewake Concord");
    EXPECT_EQ(Roster().Costs().total, 1190);
    EXPECT_FALSE(Roster().IsModified());
}

// Lamplighter renamed in the Library while open: the next Save writes the new
// file, and no second file appears.
TEST_F(WorkspaceTest, AnOpenDesignFollowsARenameOfItsFile) {
    ASSERT_TRUE(Ship().Open(dir.File("Lamplighter.osf")));
    ASSERT_TRUE(workspace->Rename("Lamplighter.osf", "Lamplighter Prime").ok);
    EXPECT_EQ(Ship().File(), dir.File("Lamplighter Prime.osf"));
    EXPECT_EQ(Ship().Values().className, "Lamplighter Prime");
    EXPECT_FALSE(Ship().IsModified());

    Ship().Choose(ChoiceList::Fudge, "+5");
    ASSERT_TRUE(workspace->SaveShip());
    EXPECT_FALSE(dir.Exists("Lamplighter.osf"));
    EXPECT_TRUE(Contains("Lamplighter Prime.osf", "[Fudge]=5\r\n"));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"written Lamplighter Prime.osf",
                                        "renamed ship Lamplighter.osf -> Lamplighter Prime.osf",
                                        "written ship Lamplighter Prime.osf"}));

    // Undo past the rename keeps the new name: the old file is gone.
    Ship().Undo();
    EXPECT_EQ(Ship().Values().className, "Lamplighter Prime");
}

TEST_F(WorkspaceTest, AnOpenRosterFollowsARenameAndOthersAreLeftAlone) {
    ASSERT_TRUE(Roster().OpenFile(dir.File("Greyreach Patrol.ofr")));
    ASSERT_TRUE(Ship().Open(dir.File("Lamplighter.osf")));
    ASSERT_TRUE(workspace->Rename("Greyreach Patrol.ofr", "Greyreach Reserve").ok);
    EXPECT_EQ(Roster().Path(), dir.File("Greyreach Reserve.ofr"));
    EXPECT_EQ(Roster().Name(), "Greyreach Reserve");
    EXPECT_FALSE(Roster().IsModified());

    ASSERT_TRUE(workspace->Rename("Stormcrown.osf", "Stormcrown II").ok);
    EXPECT_EQ(Ship().File(), dir.File("Lamplighter.osf"));
    EXPECT_EQ(heard.back(), "renamed Stormcrown.osf -> Stormcrown II.osf");
}

// Lamplighter renamed while Greyreach Patrol fields it: with the rosters
// following, the roster file names the new design and keeps its total, and the
// open roster takes the new name as one step of its Undo, still as saved.
TEST_F(WorkspaceTest, ARosterFollowsADesignsRenameAsOneStepOfItsUndo) {
    ASSERT_TRUE(Roster().OpenFile(dir.File("Greyreach Patrol.ofr")));
    ASSERT_EQ(Roster().Costs().total, 1190);
    EXPECT_EQ(workspace->RostersFielding("Lamplighter.osf"),
              std::vector<std::string>{"Greyreach Patrol"});
    EXPECT_EQ(workspace->RostersFielding("Swiftwater.osf"), std::vector<std::string>{});
    // A change of letter case only: the roster still finds the design.
    EXPECT_EQ(workspace->RostersFielding("Lamplighter.osf", "LAMPLIGHTER"),
              std::vector<std::string>{});

    const LibraryChange change = workspace->Rename("Lamplighter.osf", "Lamplighter Refit", true);
    ASSERT_TRUE(change.ok) << change.why;
    EXPECT_EQ(change.why, "");
    EXPECT_TRUE(Contains("Greyreach Patrol.ofr", "[Ship]=3,Lamplighter Refit\r\n"));
    EXPECT_TRUE(Contains("Greyreach Patrol.ofr", "[Points]=1190\r\n"));
    EXPECT_EQ(Roster().Costs().total, 1190);
    EXPECT_EQ(Roster().Value().squadrons[0].ships[0].shipClass, "Lamplighter Refit");
    EXPECT_FALSE(Roster().IsModified());
    EXPECT_EQ(Roster().UndoName(), "Rename Ship Class");
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "written Lamplighter Refit.osf", "written Greyreach Patrol.ofr",
                         "renamed Lamplighter.osf -> Lamplighter Refit.osf"}));

    // Undone, the roster names the design it had, which is gone.
    Roster().Undo();
    EXPECT_EQ(Roster().Value().squadrons[0].ships[0].shipClass, "Lamplighter");
    EXPECT_EQ(Roster().Costs().total, 830);
    EXPECT_TRUE(Roster().IsModified());
    Roster().Redo();
    EXPECT_EQ(Roster().Costs().total, 1190);
    EXPECT_FALSE(Roster().IsModified());
}

// Without the rosters following, a rename leaves them naming a file gone; an
// unsaved roster that fields the design is named and follows as a step too.
TEST_F(WorkspaceTest, ARosterLeftBehindLosesTheDesignAndAnUnsavedOneIsNamed) {
    ASSERT_TRUE(workspace->Rename("Lamplighter.osf", "Lamplighter Refit").ok);
    EXPECT_TRUE(Contains("Greyreach Patrol.ofr", "[Ship]=3,Lamplighter\r\n"));
    ASSERT_TRUE(Roster().OpenFile(dir.File("Greyreach Patrol.ofr")));
    EXPECT_EQ(Roster().Costs().total, 830);

    // The open roster, edited and not saved, fields Stormcrown; so does its file.
    ASSERT_TRUE(Roster().SetLimit(1500));
    ::Roster unsaved = Roster().Value();
    Roster().Open(unsaved);
    EXPECT_EQ(workspace->RostersFielding("Stormcrown.osf"),
              (std::vector<std::string>{"Greyreach Patrol", "Untitled"}));
    const std::string onDisk = dir.Read("Greyreach Patrol.ofr");
    ASSERT_TRUE(workspace->Rename("Stormcrown.osf", "Stormcrown II", true).ok);
    EXPECT_EQ(Roster().Value().squadrons[1].ships[0].shipClass, "Stormcrown II");
    EXPECT_EQ(Roster().Value().limit, 1500);
    EXPECT_EQ(Roster().UndoName(), "Rename Ship Class");
    EXPECT_EQ(Roster().Path(), "");
    EXPECT_TRUE(Contains("Greyreach Patrol.ofr", "[Ship]=2,Stormcrown II\r\n"));
    EXPECT_TRUE(Contains("Greyreach Patrol.ofr", "Limit=1200\r\n"));
}

// Deleted, by the trash or for good: the document stays open, modified, with no
// file, so nothing the player made is lost and Save asks where to write.
TEST_F(WorkspaceTest, AnOpenDocumentIsToldOfADeleteAndStaysOpenModified) {
    ASSERT_TRUE(Ship().Open(dir.File("Lamplighter.osf")));
    ASSERT_TRUE(Roster().OpenFile(dir.File("Greyreach Patrol.ofr")));
    std::vector<std::string> trashed;
    const auto toTrash = [&](const std::string& path) {
        trashed.push_back(path);
        return std::filesystem::remove(path);
    };
    ASSERT_TRUE(workspace->Trash("Lamplighter.osf", toTrash));
    EXPECT_EQ(trashed, std::vector<std::string>{dir.File("Lamplighter.osf")});
    EXPECT_TRUE(Ship().IsOpen());
    EXPECT_TRUE(Ship().IsModified());
    EXPECT_EQ(Ship().File(), "");

    ASSERT_TRUE(workspace->Delete("Greyreach Patrol.ofr").ok);
    EXPECT_FALSE(dir.Exists("Greyreach Patrol.ofr"));
    EXPECT_TRUE(Roster().IsOpen());
    EXPECT_TRUE(Roster().IsModified());
    EXPECT_EQ(Roster().Path(), "");
    EXPECT_EQ(heard, (std::vector<std::string>{"deleted ship Lamplighter.osf",
                                               "deleted roster Greyreach Patrol.ofr"}));

    // A trash that refuses changes nothing; a file that is not there is not deleted.
    EXPECT_FALSE(workspace->Trash("Stormcrown.osf", [](const std::string&) { return false; }));
    EXPECT_TRUE(dir.Exists("Stormcrown.osf"));
    const LibraryChange gone = workspace->Delete("Nowhere.osf");
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.why, "Nowhere.osf could not be deleted: it is not there.");
    EXPECT_EQ(heard.size(), 2u);

    // Saved again, the design has its file back.
    ASSERT_TRUE(workspace->SaveShip());
    EXPECT_FALSE(Ship().IsModified());
    EXPECT_EQ(Ship().File(), dir.File("Lamplighter.osf"));
}

// Every file the program writes goes one way, and the listeners hear of each;
// a document's save says whose it is (the window's "Saved" note follows it).
TEST_F(WorkspaceTest, EveryWriteIsTold) {
    ASSERT_TRUE(Ship().Open(dir.File("Lamplighter.osf")));
    ASSERT_TRUE(Roster().OpenFile(dir.File("Greyreach Patrol.ofr")));
    ASSERT_TRUE(workspace->SaveShip());
    ASSERT_TRUE(workspace->SaveSpecials());
    ASSERT_TRUE(workspace->SaveRoster(dir.File("Copy.ofr")));
    ASSERT_TRUE(workspace->Duplicate("Stormcrown.osf", "Stormcrown II").ok);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"written ship Lamplighter.osf", "written Specials.txt",
                                        "written roster Copy.ofr", "written Stormcrown II.osf"}));
    EXPECT_EQ(Roster().Path(), dir.File("Copy.ofr"));

    // A write that fails is no write to hear of.
    std::filesystem::create_directory(dir.File("Blocked.ofr"));
    EXPECT_FALSE(workspace->SaveRoster(dir.File("Blocked.ofr")));
    EXPECT_EQ(heard.size(), 4u);
}

// A reload resolves each document under its own system by name, before anyone
// hears of it; the default and the documents stay as they were.
TEST_F(WorkspaceTest, AReloadKeepsEachDocumentsOwnSystem) {
    ASSERT_TRUE(Ship().Open(dir.File("Cinderwake.osf")));
    ASSERT_TRUE(Roster().OpenFile(dir.File("Greyreach Patrol.ofr")));
    const std::optional<std::int32_t> price = Ship().Points();
    std::vector<std::string> seen;
    const WorkspaceSubscription checker = workspace->Subscribe([&](const WorkspaceEvent&) {
        seen.push_back(SystemOf(Ship().System()) + " / " + SystemOf(Roster().System()));
    });

    ReloadResult result = workspace->ReloadRules();
    ASSERT_TRUE(result.reloaded) << result.summary;
    result.retired.Free();
    EXPECT_EQ(seen, std::vector<std::string>{"Ashen Meridian / Tidewake Concord"});
    EXPECT_EQ(SystemOf(Ship().System()), "Ashen Meridian");
    EXPECT_EQ(Ship().Points(), price);
    EXPECT_FALSE(Ship().IsModified());
    EXPECT_EQ(Roster().Costs().total, 1190);
    EXPECT_FALSE(Roster().IsModified());
    EXPECT_EQ(SystemOf(app.activeSystem), "Tidewake Concord");
    EXPECT_NE(result.summary.find("no price changed"), std::string::npos) << result.summary;
}

// A listener dropped stops hearing; one dropped after the workspace is harmless.
TEST_F(WorkspaceTest, AListenerHearsWhileItIsHeld) {
    int calls = 0;
    WorkspaceSubscription held = workspace->Subscribe([&](const WorkspaceEvent&) { ++calls; });
    workspace->ChooseSystem(std::nullopt, System("Ashen Meridian"));
    EXPECT_EQ(calls, 1) << "a page without a document: only the default changes";
    held.reset();
    workspace->ChooseSystem(std::nullopt, System("Tidewake Concord"));
    EXPECT_EQ(calls, 1);

    WorkspaceSubscription outliving = workspace->Subscribe([&](const WorkspaceEvent&) { ++calls; });
    workspace.reset();
    outliving.reset();
    EXPECT_EQ(calls, 1);
}

// A file that cannot be read says why; the roster open before stays open, and
// the design is an empty one, never a cut-short copy of the file.
TEST_F(WorkspaceTest, AFileThatCannotBeReadSaysWhy) {
    std::filesystem::create_directory(dir.File("Folder.ofr"));
    std::filesystem::create_directory(dir.File("Folder.osf"));
    ASSERT_TRUE(Roster().OpenFile(dir.File("Greyreach Patrol.ofr")));
    std::string why;
    EXPECT_FALSE(Roster().OpenFile(dir.File("Folder.ofr"), &why));
    EXPECT_EQ(why, "cannot open: not a readable file");
    EXPECT_EQ(Roster().Name(), "Greyreach Patrol");

    why.clear();
    EXPECT_FALSE(Ship().Open(dir.File("Folder.osf"), &why));
    EXPECT_EQ(why, "cannot open: not a readable file");
    EXPECT_EQ(Ship().File(), "");
    EXPECT_EQ(Ship().Values().className, "");
}

}  // namespace
