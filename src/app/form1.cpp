/*
 * Puts the main window together and detaches it from the file watcher at the end. The constructor
 * links the drive, folder and file lists, fills them and the viewer, docks the panes, builds the
 * menus and last connects the events of controls, menu items and watcher to the form's methods.
 * Control then passes from a control through its handler to a method of the form. Filling comes
 * before wiring so that the first contents run no handler, and the menus come before wiring
 * because the handlers are set through the item pointers.
 */
#include "app/form1.h"

#include "app/welcome_text.h"
#include "browser/start_folder.h"

namespace velmora {

const char* const kVersionTitle = "Velmora ver.1.13";

TForm1::TForm1(platform::Services services, std::vector<std::string> arguments)
    : RichEdit1("RichEdit1", {1, 1, 348, 342}, &services.clipboard),
      RichEdit2("RichEdit2", {272, 120, 65, 33}, &services.clipboard),
      PositionTable(new std::int32_t[PositionTableCapacity]),
      services_(services),
      arguments_(std::move(arguments)) {
    Form1.SetCaption(kVersionTitle);
    // The three lists form a chain, drive to folder to file, and the filter box points at the file
    // list too. The links are made before ShowStartFolder fills the lists.
    DriveComboBox1.SetDirList(&DirectoryListBox1);
    DirectoryListBox1.SetFileList(&FileListBox1);
    FileListBox1.SetScreen(&services_.screen);
    FilterComboBox1.SetFileList(&FileListBox1);
    // Before the events are wired: showing the start folder runs no handler.
    ShowStartFolder(DriveComboBox1, DirectoryListBox1, FileListBox1);
    ComboBox1.SetText("Velmora");
    RichEdit1.SetText(WelcomeText());
    // The viewer's hint, as WelcomeText says it, until a file or the no-file text is shown.
    RichEdit1.SetSpokenName("ここに選択したファイルの内容が表示されます");
    RichEdit2.SetText("RichEdit2");
    // The viewer on screen offers its selection to other programs; the scratch viewer never.
    RichEdit1.SetOffersPrimarySelection(true);
    DockPanes();
    BuildMenus();
    WireEvents();
    // The start folder was read before OnFolderRead had a handler, so its watch is asked for here;
    // later folders are watched through that handler.
    services_.watcher.WatchFolder(FileListBox1.Directory());
}

// The watcher's handlers capture this, so none may remain once the form is gone. They are cleared
// before the watched paths are, so that a notification raised by those two calls finds no handler.
TForm1::~TForm1() {
    services_.watcher.OnFileChanged = nullptr;
    services_.watcher.OnFolderChanged = nullptr;
    services_.watcher.WatchFile({});
    services_.watcher.WatchFolder({});
}

// There are two levels: three panels are aligned in the form, and the info bar and the viewer
// inside Panel2, the panel with the client alignment. The info bar is thus aligned against the
// viewer's panel, not the whole window.
void TForm1::DockPanes() {
    Panel1.SetAlign(Form1, platform::alLeft);
    Panel3.SetAlign(Form1, platform::alLeft);
    Panel2.SetAlign(Form1, platform::alClient);
    InfoBar1.SetAlign(Panel2, platform::alTop);
    RichEdit1.SetAlign(Panel2, platform::alClient);
}

// Add returns a reference to the new item, and its address is kept in a member. Those pointers are
// used after more items have been added, so items must stay where they are in memory. The group
// numbers start again in each menu: 1 is the conversions in Edit1 and the pitch in View1.
void TForm1::BuildMenus() {
    using platform::CtrlShortCut;
    using D = platform::MenuItem::Design;
    File1 = &MainMenu1.Add(D{"File1", "ファイル(&F)"});
    Show1 = &File1->Add(D{"Show1", "すべてのファイルを表示", 0, 0, false, true, false, false});
    Reload1 = &File1->Add(
        D{"Reload1", "再読み込み(&R)", platform::FunctionKeyShortCut(5), 0, false, false});
    // A toggle of a group of its own, so that it is a check item.
    Follow1 = &File1->Add(D{"Follow1", "末尾を追う(&T)", 0, 5});
    N12 = &File1->Add(D{"N12", "-"});
    Exit1 = &File1->Add(D{"Exit1", "Velmora を閉じる(&C)"});

    Edit1 = &MainMenu1.Add(D{"Edit1", "編集(&E)"});
    Copy2 = &Edit1->Add(D{"Copy2", "コピー(&C)     ", CtrlShortCut('C'), 0, false, false});
    N6 = &Edit1->Add(D{"N6", "-"});
    All1 = &Edit1->Add(D{"All1", "すべて選択(&A)", CtrlShortCut('A')});
    N8 = &Edit1->Add(D{"N8", "-"});
    // The bracketed part of each caption is a sample of the garbling. EUC-JP text read as
    // Shift-JIS shows half-width katakana, because bytes A1 to DF stand for them there.
    EUC1 = &Edit1->Add(
        D{"EUC1", "文字化け（ｶﾀｶﾅ） EUC を ShiftJIS に変換", CtrlShortCut('E'), 1, true});
    // ISO-2022-JP switches character sets with ESC $ B and ESC ( B; the sample is what remains of
    // them when the escape character is not shown.
    JIS1 = &Edit1->Add(
        D{"JIS1", "文字化け（$B(B） JIS を ShiftJIS に変換", CtrlShortCut('J'), 1, true});
    // Most hiragana begin with the bytes E3 81 in UTF-8, and that pair read as Shift-JIS is the
    // character in the caption.
    UTF1 = &Edit1->Add(
        D{"UTF1", "文字化け（縺） UTF-8 を ShiftJIS に変換", CtrlShortCut('U'), 1, true});
    UTF2 = &Edit1->Add(D{"UTF2", "文字化け（B0D0） UTF-16 を ShiftJIS に変換", 0, 1, true, false});
    // The search options are toggles of a group of their own, so that they are check items.
    N9 = &Edit1->Add(D{"N9", "-"});
    Regex1 = &Edit1->Add(D{"Regex1", "正規表現で検索(&R)", 0, 2});
    IgnoreCase1 = &Edit1->Add(D{"IgnoreCase1", "大文字と小文字を区別しない(&I)", 0, 2});
    N10 = &Edit1->Add(D{"N10", "-"});
    Find1 = &Edit1->Add(D{"Find1", "検索(&F)", CtrlShortCut('F')});
    FindNext1 = &Edit1->Add(D{"FindNext1", "次を検索(&N)", platform::FunctionKeyShortCut(3)});
    // The shift flag is added to the key's code, giving Shift+F3 beside the plain F3 of FindNext1.
    FindPrev1 = &Edit1->Add(
        D{"FindPrev1", "前を検索(&P)", platform::scShift + platform::FunctionKeyShortCut(3)});
    N11 = &Edit1->Add(D{"N11", "-"});
    GoToLine1 =
        &Edit1->Add(D{"GoToLine1", "指定行へ移動(&G)...", CtrlShortCut('G'), 0, false, false});

    View1 = &MainMenu1.Add(D{"View1", "表示(&V)"});
    // In each of the groups 1 to 3 one item has true as its last value: Pitch1, Name11 and FSize1,
    // that is proportional, Gothic and 9 points. Changing the starting font means moving that
    // value within its group.
    Pitch1 = &View1->Add(D{"Pitch1", "可変幅フォント", 0, 1, true, true, true});
    Pitch2 = &View1->Add(D{"Pitch2", "固定幅フォント", 0, 1, true});
    N1 = &View1->Add(D{"N1", "-", 0, 1});
    Name11 = &View1->Add(D{"Name11", "ゴシック体", 0, 2, true, true, true});
    Name21 = &View1->Add(D{"Name21", "明朝体", 0, 2, true});
    N2 = &View1->Add(D{"N2", "-", 0, 2});
    FSize0 = &View1->Add(D{"FSize0", "６ポイント", 0, 3, true});
    FSize1 = &View1->Add(D{"FSize1", "９ポイント", 0, 3, true, true, true});
    FSize2 = &View1->Add(D{"FSize2", "１２ポイント", 0, 3, true});
    FSize3 = &View1->Add(D{"FSize3", "１８ポイント", 0, 3, true});
    FSize4 = &View1->Add(D{"FSize4", "２４ポイント", 0, 3, true});
    FSize5 = &View1->Add(D{"FSize5", "３６ポイント", 0, 3, true});
    N3 = &View1->Add(D{"N3", "-", 0, 3});
    Wrap1 = &View1->Add(D{"Wrap1", "右端で折り返す(&W)", 0, 4});
    LineNumbers1 = &View1->Add(D{"LineNumbers1", "行番号を表示(&L)", 0, 4});

    Help1 = &MainMenu1.Add(D{"Help1", "ヘルプ(&H)"});
    Appli1 = &Help1->Add(D{"Appli1", "ファイルを関連ソフトで開く", CtrlShortCut('O')});
    Calc1 = &Help1->Add(D{"Calc1", "電卓"});
    N5 = &Help1->Add(D{"N5", "-"});
    About1 = &Help1->Add(D{"About1", "バージョン情報(&A)"});

    // The popup menu has items of its own, without shortcuts; Ctrl+C and Ctrl+A are given once, to
    // Copy2 and All1 in the Edit menu.
    Copy1 = &PopupMenu1.Add(D{"Copy1", "クリップボードへコピー(&C)"});
    N7 = &PopupMenu1.Add(D{"N7", "-"});
    All2 = &PopupMenu1.Add(D{"All2", "すべて選択(&A)"});
}

// Each handler captures this, so the form must stay at one address while the handlers are set.
// Only RichEdit1 gets viewer handlers; changes in RichEdit2 do not reach the form.
void TForm1::WireEvents() {
    Panel1.OnResize = [this] { Panel1Resize(); };
    Panel2.OnResize = [this] { Panel2Resize(); };
    Panel3.OnMouseUp = [this](int x, int y) { Panel3MouseUp(x, y); };
    Panel6.OnMouseDown = [this](int x, int y) { Panel6MouseDown(x, y); };
    Panel6.OnMouseUp = [this](int x, int y) { Panel6MouseUp(x, y); };
    Panel7.OnMouseDown = [this](int x, int y) { Panel7MouseDown(x, y); };
    Panel7.OnMouseUp = [this](int x, int y) { Panel7MouseUp(x, y); };
    // The info is passed by reference, so WMGetMinMaxInfo can change the caller's copy.
    Form1.OnGetMinMaxInfo = [this](platform::MinMaxInfo& info) { WMGetMinMaxInfo(info); };
    DriveComboBox1.OnChange = [this] { DriveComboBox1Change(); };
    DirectoryListBox1.OnChange = [this] { DirectoryListBox1Change(); };
    DirectoryListBox1.OnDblClick = [this] { DirectoryListBox1DblClick(); };
    FileListBox1.OnClick = [this] { FileListBox1Click(); };
    Form1.OnEscape = [this] { FormEscape(); };
    Form1.OnDropFiles = [this](const std::vector<platform::DroppedItem>& items) {
        FormDropFiles(items);
    };
    ListBox1.OnClick = [this] { ListBox1Click(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
    RichEdit1.OnChange = [this] { RichEdit1Change(); };
    Show1->OnClick = [this] { Show1Click(); };
    Reload1->OnClick = [this] { Reload1Click(); };
    Follow1->OnClick = [this] { Follow1Click(); };
    services_.watcher.OnFileChanged = [this] { ShownFileChanged(); };
    services_.watcher.OnFolderChanged = [this] { ShownFolderChanged(); };
    // The folder is asked for when the handler runs, not when it is set, so the watch follows the
    // list to whatever folder it has read.
    FileListBox1.OnFolderRead = [this] { services_.watcher.WatchFolder(FileListBox1.Directory()); };
    Exit1->OnClick = [this] { Exit1Click(); };
    EUC1->OnClick = [this] { EUC1Click(); };
    JIS1->OnClick = [this] { JIS1Click(); };
    Pitch1->OnClick = [this] { Pitch1Click(); };
    Pitch2->OnClick = [this] { Pitch2Click(); };
    Name11->OnClick = [this] { Name11Click(); };
    Name21->OnClick = [this] { Name21Click(); };
    FSize0->OnClick = [this] { FSize0Click(); };
    FSize1->OnClick = [this] { FSize1Click(); };
    FSize2->OnClick = [this] { FSize2Click(); };
    FSize3->OnClick = [this] { FSize3Click(); };
    FSize4->OnClick = [this] { FSize4Click(); };
    FSize5->OnClick = [this] { FSize5Click(); };
    Wrap1->OnClick = [this] { Wrap1Click(); };
    LineNumbers1->OnClick = [this] { LineNumbers1Click(); };
    UTF1->OnClick = [this] { UTF1Click(); };
    UTF2->OnClick = [this] { UTF2Click(); };
    InfoBar1.OnButtonClick = [this] { InfoBar1ButtonClick(); };
    InfoBar1.OnCloseClick = [this] { InfoBar1CloseClick(); };

    // Edit and Help commands.
    Edit1->OnClick = [this] { Edit1Click(); };
    RichEdit1.OnMouseUp = [this] { RichEdit1MouseUp(); };
    Copy1->OnClick = [this] { Copy1Click(); };
    Copy2->OnClick = [this] { Copy2Click(); };
    All1->OnClick = [this] { All1Click(); };
    All2->OnClick = [this] { All2Click(); };
    // Help1, like Edit1, is a top-level entry with a handler of its own besides those of its
    // items; File1 and View1 have none.
    Help1->OnClick = [this] { Help1Click(); };
    Appli1->OnClick = [this] { Appli1Click(); };
    Calc1->OnClick = [this] { Calc1Click(); };
    About1->OnClick = [this] { About1Click(); };
    Regex1->OnClick = [this] { Regex1Click(); };
    IgnoreCase1->OnClick = [this] { IgnoreCase1Click(); };
    FindNext1->OnClick = [this] { FindNext1Click(); };
    FindPrev1->OnClick = [this] { FindPrev1Click(); };
    Find1->OnClick = [this] { Find1Click(); };
    GoToLine1->OnClick = [this] { GoToLine1Click(); };
}

}  // namespace velmora
