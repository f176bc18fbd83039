#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/directory_list_box.h"
#include "browser/drive_combo_box.h"
#include "browser/file_list_box.h"
#include "browser/filter_combo_box.h"
#include "platform/button.h"
#include "platform/combo_box.h"
#include "platform/info_bar.h"
#include "platform/list_box.h"
#include "platform/menu_item.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "viewer/file_status.h"
#include "viewer/viewer.h"

namespace velmora {

// What the navigation list shows.
enum ListModeValue : int { lmHeadings = 1, lmSearchHits = 3 };

constexpr std::size_t PositionTableCapacity = 1000000;

// The main window: its components with their design, the run state, and every handler. The
// handlers are defined in the folder of the subsystem they belong to.
class TForm1 {
  public:
    // Builds the window's components from the design and fills RichEdit1 with WelcomeText.
    // `arguments` are the command-line arguments after the program's name.
    TForm1(platform::Services services, std::vector<std::string> arguments);
    // The watcher's reports find no window any more.
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // --- Components (design geometry at 96 dpi) ---
    platform::Window Form1{"Form1", {0, 0, 520, 390}, 512, 344};
    platform::Panel Panel1{
        "Panel1", {0, 0, 161, 344}, platform::Bevel::None, platform::Bevel::Raised};
    DriveComboBox DriveComboBox1{"DriveComboBox1", {8, 8, 145, 18}};
    DirectoryListBox DirectoryListBox1{"DirectoryListBox1", {8, 32, 145, 105}};
    FileListBox FileListBox1{"FileListBox1", {8, 170, 145, 89}};
    platform::Panel Panel6{"Panel6", {8, 137, 145, 32}};
    FilterComboBox FilterComboBox1{"FilterComboBox1", {0, 6, 145, 20}};
    platform::ListBox ListBox1{"ListBox1", {8, 292, 145, 42}};
    platform::Panel Panel7{"Panel7", {8, 259, 145, 32}};
    platform::ComboBox ComboBox1{"ComboBox1", {0, 6, 109, 20}};
    platform::Panel Panel4{"Panel4", {109, 6, 36, 20}, platform::Bevel::Lowered};
    platform::Button BitBtn1{"BitBtn1", {2, 2, 32, 16}, "検索"};
    platform::Panel Panel3{"Panel3", {161, 0, 1, 344}};
    platform::Panel Panel2{"Panel2", {162, 0, 350, 344}, platform::Bevel::Raised};
    // At the top of the right pane, above the viewer, while it is shown.
    platform::InfoBar InfoBar1{"InfoBar1", {1, 1, 348, 0}};
    Viewer RichEdit1;
    Viewer RichEdit2;

    platform::MenuItem MainMenu1{{"MainMenu1", ""}};
    platform::MenuItem PopupMenu1{{"PopupMenu1", ""}};
    platform::MenuItem *File1, *Show1, *Reload1, *Follow1, *N12, *Exit1;
    platform::MenuItem *Edit1, *Copy2, *N6, *All1, *N8, *EUC1, *JIS1, *UTF1, *UTF2;
    platform::MenuItem *N9, *Regex1, *IgnoreCase1, *N10, *Find1, *FindNext1, *FindPrev1, *N11,
        *GoToLine1;
    platform::MenuItem *View1, *Pitch1, *Pitch2, *N1, *Name11, *Name21, *N2;
    platform::MenuItem *FSize0, *FSize1, *FSize2, *FSize3, *FSize4, *FSize5, *N3, *Wrap1,
        *LineNumbers1;
    platform::MenuItem *Help1, *Appli1, *Calc1, *N5, *About1;
    platform::MenuItem *Copy1, *N7, *All2;

    // --- Run state ---
    std::string VersionTitle;
    std::string StartPath;
    int StartPathPending = 0;
    int AbortFlag = 0;
    // How many navigations (a change of drive, folder or file) have run. A repair aborts when
    // this moved since it started, also when a repair started inside it has set AbortFlag to 0
    // again: it would otherwise write the previous file's text under the new file's name.
    std::uint64_t NavigationCount = 0;
    int ListMode = lmHeadings;
    // Entry i belongs to entry i of ListBox1; allocated once for the run.
    std::unique_ptr<std::int32_t[]> PositionTable;
    // While ListBox1 shows the matches of a regular expression, the length of each; empty
    // while it shows anything else.
    std::vector<std::int32_t> HitLengths;
    // Whether a regular-expression search in the shown file runs, and whether the user asked it
    // to stop (Escape, or the search button again).
    bool PatternSearchRunning = false;
    bool PatternSearchStopped = false;
    // The vertical mouse position, relative to the row, at the last press on the filter row
    // and on the search row.
    int Panel6DragY = 0;
    int Panel7DragY = 0;

    // --- Application shell ---
    void FormCreate();
    void FormShow();
    void FormClose();
    void Exit1Click();

    // --- Pane layout ---
    // X and Y are relative to the bar or row; a release comes after a left-button press
    // wherever the pointer is.
    void Panel3MouseUp(int x, int y);
    void Panel6MouseDown(int x, int y);
    void Panel6MouseUp(int x, int y);
    void Panel7MouseDown(int x, int y);
    void Panel7MouseUp(int x, int y);
    void Panel1Resize();
    void Panel2Resize();
    void WMGetMinMaxInfo(platform::MinMaxInfo& info);

    // --- Edit and Help commands ---
    void Edit1Click();
    void RichEdit1MouseUp();
    void Copy1Click();
    void Copy2Click();
    void All1Click();
    void All2Click();
    void Help1Click();
    void Appli1Click();
    void Calc1Click();
    void About1Click();

    // --- File browser ---
    void DriveComboBox1Change();
    void DirectoryListBox1Change();
    void DirectoryListBox1DblClick();
    void Show1Click();
    // The user drops items on the window; the first says what to show. A local file opens as
    // a click on it in its folder's file list would, a local folder is shown with no file
    // chosen, an item that is not on this machine does nothing. A file that does not open is
    // reported and changes nothing.
    void FormDropFiles(const std::vector<platform::DroppedItem>& items);
    // Moves the drive, folder and file lists to an absolute folder; their change events run.
    void BrowseTo(const std::string& folder);
    // Selects the file list's entry of the file's name (without a click's event), or none when
    // the list does not show it.
    void SelectShownFile(const std::string& path);

    // --- Document viewer ---
    void FileListBox1Click();
    // Opens a file as a click on it in the file list does; one that cannot be opened is
    // reported and leaves the view as it was. The two halves serve a caller that changes more
    // in between: the text read (nothing after the report), then that text shown as the file's.
    void ShowFile(const std::string& fileName);
    std::optional<LoadedFile> ReadFileToShow(const std::string& fileName);
    void ShowReadFile(const std::string& fileName, LoadedFile file);
    // Loads the file into RichEdit1 (Lines.LoadFromFile), looking for an exit while a large
    // file is read: once the program is ending, the load is given up and fails as a file that
    // cannot be opened would. ReadDocument only reads the file so; TakeDocument shows what it
    // read as the shown file.
    void LoadDocument(const std::string& path);
    LoadedFile ReadDocument(const std::string& path);
    void TakeDocument(const std::string& path, LoadedFile file);
    void NoSelectedFile();
    void RichEdit1Change();

    // --- Files that change on disk ---
    // The watcher's report that the shown file may have changed: the bar says that it changed
    // (with the offer to read it again) or that it is gone; while Follow1 is checked, what was
    // appended is added to the text instead, and a file rewritten from its start is read again.
    void ShownFileChanged();
    // The watcher's report that the shown folder's entries may have changed: the folder and
    // file lists are read again in place; the shown file is looked at too (it may be back).
    void ShownFolderChanged();
    // Reads the shown file again as a click on it does, keeping the line at the top of the view;
    // a hit list is searched again. Enabled while a file is shown.
    void Reload1Click();
    // Follows the shown file's growth: a check item, off at start.
    void Follow1Click();
    // The headings of the lines from `from` on, appended to a heading list that covered the text
    // up to there.
    void AppendHeadings(LineIndex from);

    // --- View settings ---
    void Pitch1Click();
    void Pitch2Click();
    void Name11Click();
    void Name21Click();
    // Gives RichEdit1 the face that the pitch and face marks name.
    void ResetFont();
    void FSize0Click();
    void FSize1Click();
    void FSize2Click();
    void FSize3Click();
    void FSize4Click();
    void FSize5Click();
    void Wrap1Click();
    void LineNumbers1Click();

    // --- Navigation lists ---
    void SetList1();
    void ListBox1Click();
    void BitBtn1Click();
    // Escape anywhere in the window: stops a running regular-expression search, which keeps
    // the matches it listed and tells how far it got.
    void FormEscape();
    // The search-hit branch of ListBox1Click.
    void SelectSearchHit(std::size_t entry);
    // The search options of the Edit menu, and its steps through the navigation list, which
    // EnableListSteps offers only while the list has entries.
    void Regex1Click();
    void IgnoreCase1Click();
    void FindNext1Click();
    void FindPrev1Click();
    void EnableListSteps();
    // Puts the focus in the search box with its text selected.
    void Find1Click();
    // Asks for a line number and brings that line to the top of the view, as a heading's click
    // does, with the caret at its start; enabled while a file is shown.
    void GoToLine1Click();

    // --- Character-code repair ---
    void EUC1Click();
    void JIS1Click();
    void UTF1Click();
    // Reads the shown file again and shows it converted from UTF-16; enabled while a file is
    // shown.
    void UTF2Click();
    // After a file is opened: offers the repair that the document's bytes seem to need, in
    // InfoBar1, or hides the bar.
    void SuggestRepair();
    void InfoBar1ButtonClick();
    void InfoBar1CloseClick();
    // A navigation's abort: every repair running now stops and drops its result, however deeply
    // one runs inside another's pump; a repair started afterwards is not affected.
    void AbortRepairs();

    // The file that RichEdit1 shows (perhaps repaired); empty with the welcome or the no-file
    // text.
    const std::string& ShownFile() const { return shownFile_; }

    platform::Services& Services() { return services_; }
    const std::vector<std::string>& Arguments() const { return arguments_; }

  private:
    // Panel1 and Panel3 dock to the window's left edge, Panel2 fills the rest, RichEdit1 fills
    // Panel2.
    void DockPanes();
    void BuildMenus();
    void WireEvents();

    // The file that RichEdit1 shows (perhaps repaired), or empty with the welcome or the no-file
    // text; UTF2 is enabled while there is one.
    void SetShownFile(std::string path);

    // The repair that InfoBar1 offers.
    platform::MenuItem* suggestedRepair_ = nullptr;
    // InfoBar1 says that the shown file changed on disk or is gone (its button reads it again).
    bool barTellsOfDisk_ = false;
    std::string shownFile_;
    // The shown file as it was when its text was last read, and how far.
    struct ShownFileOnDisk {
        FileStatus status;
        std::uint64_t readTo = 0;
        // RichEdit1's revision that holds the file's text; another (a repair) is not the file's.
        std::uint64_t revision = 0;
    };
    ShownFileOnDisk onDisk_;
    // The file as it was when InfoBar1 last told of it.
    std::optional<FileStatus> toldOf_;
    // The list generation and text revision that the heading list covers whole; a scan that
    // ended early, a search or an emptied list leave it behind.
    std::uint64_t headingsGeneration_ = 0;
    std::uint64_t headingsRevision_ = ~std::uint64_t{0};
    void ShowDiskNote(const std::string& text, bool offersReload);
    // Reads the shown file again; `byUser` reports a failure in a box, else in the bar.
    void ReadShownFileAgain(bool byUser);
    void FollowShownFile(const FileStatus& now);
    platform::Services services_;
    std::vector<std::string> arguments_;
};

// "Velmora ver.1.13"
extern const char* const kVersionTitle;

}  // namespace velmora
