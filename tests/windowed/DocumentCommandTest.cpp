/*
 * Drives the main window's New, Open, Save, Save As, Close, Export and Exit commands with the
 * message-box and file-selector hooks replaced by scripted queues, working in a fresh scratch
 * folder. SetUp installs the hooks before the window scene starts, and TearDown puts the dialog
 * versions back and removes the folder. Each test sets the answers and paths it needs, sends a
 * command, then checks the recorded boxes and selectors, the world's roads, the modified flag, the
 * title and the files on disk. GuardedCommandTest repeats three checks of the save question for
 * New, Open and Close.
 */
#include "app/DocumentDialogs.h"
#include "roadnet/cell/WorldCell.h"
#include "tests/document/ColladaTestSupport.h"
#include "tests/windowed/MainWindowScene.h"
#include "world/WorldRoad.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/strconv.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const int ID_FILE_EXPORT = 232;

/// One message box the window showed.
struct Shown
{
    wxString text;
    wxString caption;
    long style;
};

/// One file selector the window showed.
struct Selected
{
    wxString message;
    wxString wildcard;
    int flags;
};

/// The main window's boxes and file selectors answered by the test: each box
/// takes the next scripted answer (wxCANCEL once they run out), each
/// selector the next scripted path (empty, a cancel, once they run out).
/// Every test works in a scratch folder of its own.
class DocumentCommandTest : public MainWindowScene
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the Xs in place, so on success the array holds the created folder's
        // path. A null result stops the test before any file is written.
        char pattern[] = "/tmp/vellumar-documents-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The hooks are set before the base SetUp, so any box shown while the window starts goes
        // to the script. boxes is cleared afterwards, so each test sees only its own boxes.
        showDocumentMessage = [this](const wxString& text, const wxString& caption, long style, wxWindow*) {
            boxes.push_back({text, caption, style});
            return take(answers, int(wxCANCEL));
        };
        selectDocumentFile = [this](const wxString& message, const wxString& wildcard, int flags) {
            selectors.push_back({message, wildcard, flags});
            return take(paths, wxString());
        };
        MainWindowScene::SetUp();
        boxes.clear();
    }

    void TearDown() override
    {
        showDocumentMessage = showDocumentMessageBox;
        selectDocumentFile = selectDocumentFileWithDialog;
        std::filesystem::remove_all(folder);
    }

    // Returns and removes the front entry, or the fallback when the queue is empty. This lets
    // tests script only the answers they expect.
    template <typename T>
    static T take(std::deque<T>& queue, T otherwise)
    {
        if (queue.empty())
            return otherwise;
        T next = queue.front();
        queue.pop_front();
        return next;
    }

    wxString file(const std::string& name) const { return wxString(folder + "/" + name); }

    /// Two junctions joined by a road, which marks the world modified.
    void buildRoad()
    {
        view().createRoad(junction(100.0f, 100.0f), junction(400.0f, 300.0f));
        ASSERT_TRUE(window->isModified());
    }

    /// Three junctions joined into a triangle: a cell, grown with its roads
    /// and buildings. Returns it.
    WorldCell* buildCell()
    {
        // Three corners close a triangle around 4000, 4000, and the update grows it so its mesh
        // entities exist.
        const std::vector<WorldNode*> corners{junction(3800, 3800), junction(4200, 3800), junction(4000, 4200)};
        for (size_t i = 0; i < corners.size(); ++i)
            view().createRoad(corners[i], corners[(i + 1) % corners.size()]);
        view().update();
        EXPECT_EQ(view().getCells().size(), 1u);
        // Returning null when no cell exists lets callers fail on ASSERT_NE instead of reading an
        // empty vector.
        return view().getCells().empty() ? nullptr : view().getCells().front();
    }

    /// A world saved as path and then replaced by a new, unmodified one.
    void saveRoadAndStartAgain(const wxString& path)
    {
        buildRoad();
        ASSERT_TRUE(window->saveDocument(path));
        // The world has just been saved and is not modified, so New asks nothing here.
        command(wxID_NEW);
        ASSERT_TRUE(view().getRoads().empty());
    }

    static bool exists(const wxString& path) { return std::filesystem::exists(path.ToStdString()); }

    static wxString title() { return window->GetTitle(); }

    std::string folder;
    std::deque<int> answers;
    std::deque<wxString> paths;
    std::vector<Shown> boxes;
    std::vector<Selected> selectors;
};

TEST_F(DocumentCommandTest, NewAsksOnlyAboutChangesAndNamesAnUntitledDocumentWithNothing)
{
    command(wxID_NEW);
    EXPECT_TRUE(boxes.empty());

    buildRoad();
    // The untitled document has no name, so the question reads "document ?". Cancel keeps the road
    // and the modified flag.
    answers = {wxCANCEL};
    command(wxID_NEW);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Do you want to save changes to document ?");
    EXPECT_EQ(boxes[0].caption, "vellumar");
    EXPECT_EQ(boxes[0].style, long(wxYES_NO | wxCANCEL | wxICON_QUESTION));
    EXPECT_EQ(view().getRoads().size(), 1u) << "Cancel keeps the world";
    EXPECT_TRUE(window->isModified());

    // No discards the world without saving, and the title falls back to the bare application name.
    answers = {wxNO};
    command(wxID_NEW);
    EXPECT_TRUE(view().getRoads().empty());
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(title(), "vellumar");
}

/// A command guarded by the question: what stands after it was cancelled.
struct GuardedCommand
{
    const char* name;
    int id;
};

class GuardedCommandTest : public DocumentCommandTest, public ::testing::WithParamInterface<GuardedCommand>
{
};

TEST_P(GuardedCommandTest, YesOnAnUntitledWorldAsksForAFileAndCancellingItCancelsTheCommand)
{
    buildRoad();
    // Yes on a world never saved opens a save selector. With no scripted path the selector returns
    // empty, which cancels, so the whole command is cancelled and the world stays open, unchanged
    // and modified.
    answers = {wxYES};
    command(GetParam().id);
    ASSERT_EQ(selectors.size(), 1u);
    EXPECT_EQ(selectors[0].message, "Choose a file to save");
    EXPECT_EQ(selectors[0].flags, int(wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
    EXPECT_TRUE(view().isDocumentOpen());
    EXPECT_EQ(view().getRoads().size(), 1u);
    EXPECT_TRUE(window->isModified());
}

TEST_P(GuardedCommandTest, AFailedSaveInsideTheQuestionKeepsTheWorld)
{
    buildRoad();
    // Yes asks for a file, the path in a missing folder makes the save fail, and wxOK acknowledges
    // the error box. The command must stop with the world and its empty path intact.
    answers = {wxYES, wxOK};
    paths = {file("no such folder/city.vrx")};
    command(GetParam().id);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].caption, "File error");
    EXPECT_TRUE(boxes[1].text.StartsWith("Sorry, could not save this file."));
    EXPECT_EQ(view().getRoads().size(), 1u);
    EXPECT_TRUE(window->isModified());
    EXPECT_TRUE(window->getDocumentPath().empty());
}

TEST_P(GuardedCommandTest, TheWorldItEndsLeavesNoMeshBehind)
{
    WorldCell* cell = buildCell();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getBuildingsEntity(), nullptr);
    // Saved, so that the command asks nothing and Open has a world to open.
    ASSERT_TRUE(window->saveDocument(file("city.vrx")));
    const auto meshes = viewtest::ViewWindow::worldMeshes();
    for (const char* kind : {"Roads", "Buildings"})
        ASSERT_EQ(meshes.count(cell->getName() + kind), 1u) << kind;
    // Only Open reads this path. New and Close never show a selector.
    paths = {file("city.vrx")};
    command(GetParam().id);
    EXPECT_TRUE(boxes.empty());
    for (const auto& [name, mesh] : meshes)
        EXPECT_TRUE(mesh.expired()) << name;
}

// The empty prefix and the name taken from the parameter give test names ending in New, Open and
// Close.
INSTANTIATE_TEST_SUITE_P(, GuardedCommandTest,
                         ::testing::Values(GuardedCommand{"New", wxID_NEW}, GuardedCommand{"Open", wxID_OPEN},
                                           GuardedCommand{"Close", wxID_CLOSE}),
                         [](const ::testing::TestParamInfo<GuardedCommand>& info) { return info.param.name; });

TEST_F(DocumentCommandTest, SaveAsWritesTheWorldAndTheTitleNamesTheFile)
{
    buildRoad();
    paths = {file("city.vrx")};
    command(wxID_SAVEAS);
    ASSERT_EQ(selectors.size(), 1u);
    EXPECT_EQ(selectors[0].wildcard, "Vellumar XML files (*.vrx)|*.vrx|GIF files (*.gif)|*.gif");
    EXPECT_TRUE(exists(file("city.vrx")));
    EXPECT_EQ(window->getDocumentPath(), file("city.vrx"));
    EXPECT_EQ(title(), "city.vrx - vellumar");
    EXPECT_FALSE(window->isModified());
    EXPECT_TRUE(window->getHasDocumentFile());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DocumentCommandTest, APathWithBackslashesIsKeptAsChosenAndWrittenWithForwardSlashes)
{
    buildRoad();
    // The file is found at the forward-slash path, yet the document path is kept as typed,
    // backslash included.
    const wxString chosen = wxString(folder) + "\\city.vrx";
    paths = {chosen};
    command(wxID_SAVEAS);
    EXPECT_TRUE(exists(file("city.vrx")));
    EXPECT_EQ(window->getDocumentPath(), chosen);
}

TEST_F(DocumentCommandTest, SaveWritesOnlyWhatChangedAndAsksForAFileOnlyForAWorldNeverSaved)
{
    // With nothing scripted the selector returns empty, so this first Save cancels.
    command(wxID_SAVE);
    ASSERT_EQ(selectors.size(), 1u) << "an untitled world never saved asks for a file";

    buildRoad();
    paths = {file("city.vrx")};
    command(wxID_SAVE);
    ASSERT_TRUE(exists(file("city.vrx")));

    // The file is removed to see whether Save writes again. An unmodified world is not written,
    // and once the flag is set again Save writes without asking, so the selector count stays at 2.
    std::filesystem::remove(file("city.vrx").ToStdString());
    command(wxID_SAVE);
    EXPECT_FALSE(exists(file("city.vrx"))) << "a world not modified is not written again";

    window->setModified(true);
    command(wxID_SAVE);
    EXPECT_TRUE(exists(file("city.vrx")));
    EXPECT_EQ(selectors.size(), 2u);

    command(wxID_NEW);
    command(wxID_SAVE);
    EXPECT_EQ(selectors.size(), 2u) << "after New the world counts as having a file";
}

TEST_F(DocumentCommandTest, OpenFromTheMenuRestoresTheSavedWorld)
{
    saveRoadAndStartAgain(file("city.vrx"));
    paths = {file("city.vrx")};
    command(wxID_OPEN);
    ASSERT_EQ(selectors.size(), 1u);
    EXPECT_EQ(selectors[0].message, "Choose a file to open");
    EXPECT_EQ(selectors[0].flags, int(wxFD_OPEN));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(view().getRoads().size(), 1u);
    EXPECT_EQ(title(), "city.vrx - vellumar");
    EXPECT_FALSE(window->isModified());
    EXPECT_TRUE(window->getHasDocumentFile());
}

TEST_F(DocumentCommandTest, AFileThatCannotBeOpenedIsReportedAndTheWorldStays)
{
    {
        // A well-formed XML file with the wrong root element, next to a path that does not exist:
        // two kinds of failure.
        std::ofstream(file("other.vrx").ToStdString()) << "<?xml version=\"1.0\"?><Other/>";
    }
    for (const wxString& path : {file("missing.vrx"), file("other.vrx")})
    {
        SCOPED_TRACE(path.ToStdString());
        boxes.clear();
        buildRoad();
        // No discards the unsaved road before the load, and wxOK acknowledges the error box. The
        // road left at the end of each pass is deleted so the next pass starts with exactly one.
        answers = {wxNO, wxOK};
        paths = {path};
        command(wxID_OPEN);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].caption, "File error");
        EXPECT_EQ(boxes[1].style, long(wxOK | wxICON_EXCLAMATION));
        EXPECT_TRUE(boxes[1].text.StartsWith("Sorry, could not open the file:\"" + path + "\"."));
        EXPECT_EQ(view().getRoads().size(), 1u);
        EXPECT_FALSE(window->isModified()) << "the answer No counts";
        EXPECT_EQ(title(), "vellumar");
        view().deleteRoad(view().getRoads().front());
    }
}

TEST_F(DocumentCommandTest, CloseLeavesNoDocumentAndNothingToSaveExportOrSaveAs)
{
    buildRoad();
    answers = {wxNO};
    command(wxID_CLOSE);
    EXPECT_FALSE(view().isDocumentOpen());
    EXPECT_FALSE(window->isModified());
    EXPECT_EQ(title(), "vellumar");

    boxes.clear();
    // With no document open, none of the three commands shows a selector or a box.
    for (int id : {int(wxID_SAVE), int(wxID_SAVEAS), ID_FILE_EXPORT})
        command(id);
    EXPECT_TRUE(selectors.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DocumentCommandTest, APathTheEncodingCannotWriteIsReportedNotSavedUnderAnEmptyName)
{
    buildRoad();
    // ISO-8859-1 cannot encode the character in the chosen name. The converter is restored right
    // after the command, so a failing assertion below cannot leave it swapped.
    wxMBConv* current = wxConvCurrent;
    wxConvCurrent = &wxConvISO8859_1;
    answers = {wxOK};
    paths = {wxString(folder) + L"/city\u4e2d.vrx"};
    command(wxID_SAVEAS);
    wxConvCurrent = current;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.StartsWith("Sorry, could not save this file.\n"));
    EXPECT_TRUE(boxes[0].text.Contains("character encoding")) << boxes[0].text;
    // The folder is empty, so nothing was written under a lossy or empty name.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_TRUE(window->isModified());
    EXPECT_TRUE(window->getDocumentPath().empty());
}

TEST_F(DocumentCommandTest, ExportFromTheMenuWritesACheckedColladaFileAndChangesNothingElse)
{
    buildRoad();
    paths = {file("city.dae")};
    command(ID_FILE_EXPORT);
    ASSERT_EQ(selectors.size(), 1u);
    EXPECT_EQ(selectors[0].message, "Choose a file to export");
    EXPECT_EQ(selectors[0].wildcard, "COLLADA files (*.dae)|*.dae");
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(window->isModified());
    EXPECT_EQ(title(), "vellumar");
    EXPECT_TRUE(window->getDocumentPath().empty());

    // The external checker runs through bash with its output discarded, and exit status 0 means it
    // accepted the file.
    const std::string check = std::string("bash '") + VELLUMAR_CHECK_DAE + "' '" + folder + "/city.dae' >/dev/null 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << "check-dae refuses the exported file";
}

TEST_F(DocumentCommandTest, SaveAsAndExportAskBeforeReplacingAFile)
{
    buildRoad();
    paths = {file("city.vrx"), file("city.dae")};
    command(wxID_SAVEAS);
    command(ID_FILE_EXPORT);
    ASSERT_EQ(selectors.size(), 2u);
    for (const Selected& selector : selectors)
        EXPECT_EQ(selector.flags, int(wxFD_SAVE | wxFD_OVERWRITE_PROMPT)) << selector.message;
}

TEST_F(DocumentCommandTest, ExportRefusesTheOpenDocumentsOwnFile)
{
    buildRoad();
    ASSERT_TRUE(window->saveDocument(file("city.vrx")));
    const std::string saved = collada_test::readFile(file("city.vrx").ToStdString());
    std::filesystem::create_symlink(folder + "/city.vrx", folder + "/link.vrx");
    window->setModified(true);

    // Both the document's own path and a symlink to it reached through "./" must be refused, with
    // the saved file unchanged and the world still modified.
    for (const wxString& path : {file("city.vrx"), file("./link.vrx")})
    {
        SCOPED_TRACE(path.ToStdString());
        boxes.clear();
        answers = {wxOK};
        paths = {path};
        command(ID_FILE_EXPORT);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "File error");
        EXPECT_TRUE(boxes[0].text.Contains("open document")) << boxes[0].text;
        EXPECT_EQ(collada_test::readFile(file("city.vrx").ToStdString()), saved);
        EXPECT_TRUE(window->isModified()) << "the world is still unsaved";
    }
    // No textures folder named after the document appears either.
    EXPECT_FALSE(exists(file("city_textures")));
}

TEST_F(DocumentCommandTest, ClosingTheWindowOrExitAsksAndCancelKeepsTheWindow)
{
    buildRoad();
    // Closing the window with Cancel vetoes the close. Yes also vetoes, because the save selector
    // returns empty and cancels.
    for (int answer : {wxCANCEL, wxYES})
    {
        answers = {answer};
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, window->GetId());
        close.SetEventObject(window);
        close.SetCanVeto(true);
        window->ProcessWindowEvent(close);
        EXPECT_TRUE(close.GetVeto()) << "Yes with the file selector cancelled cancels too";
    }
    answers = {wxCANCEL};
    // Exit asks the same question; this third box's Cancel keeps the window shown and not
    // scheduled for destruction.
    command(wxID_EXIT);
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(window));
    EXPECT_TRUE(window->IsShown());
}
}
