#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "browser/path_rules.h"
#include "platform/failure.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"
#include "viewer/no_file_text.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The window as the user sees it: document, caption, navigation list.
struct View {
    std::string text;
    std::string caption;
    std::vector<std::string> list;
    bool operator==(const View&) const = default;
};

void PrintTo(const View& v, std::ostream* os) {
    *os << "caption \"" << v.caption << "\", " << v.text.size() << " bytes, " << v.list.size()
        << " entries";
}

// A folder shown in the window with shown.txt opened, and x.txt listed beside it.
class BadInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.Write("shown.txt", "Shown\r\n\r\nSecond\r\n");
        folder.Write("x.txt", "x\r\n");
        fake.app.SetTitle("Velmora");
        fake.Dispatch([&] { form.FormCreate(); });
        form.DirectoryListBox1.SetDirectory(folder.path);
        Click("shown.txt");
        ASSERT_EQ(form.Form1.Caption(), "shown.txt - Velmora ver.1.13");
    }
    std::string PathOf(const std::string& name) const {
        return paths::JoinFileName(folder.path, name);
    }
    // The user clicks the entry in the file list.
    void Click(const std::string& name) {
        for (std::size_t i = 0; i < form.FileListBox1.Count(); ++i)
            if (form.FileListBox1.Item(i) == name)
                return fake.Dispatch([&] { form.FileListBox1.UserSelect(static_cast<int>(i)); });
        ADD_FAILURE() << name << " is not listed";
    }
    View Shown() const {
        View view{form.RichEdit1.Text(), form.Form1.Caption(), {}};
        for (std::size_t i = 0; i < form.ListBox1.Count(); ++i)
            view.list.emplace_back(form.ListBox1.Item(i));
        return view;
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& box : fake.messageBox.shown) texts.push_back(box.text);
        return texts;
    }
    std::vector<std::string> CannotOpen(const std::string& name, const std::string& cause) const {
        return {CannotOpenFileMessage(PathOf(name)) + ".\n" + cause};
    }
    // A click on the entry was refused: its message with the cause only, and the view as it
    // was before.
    void ExpectRefused(const std::string& name, const std::string& cause,
                       const View& before) const {
        EXPECT_EQ(Messages(), CannotOpen(name, cause));
        EXPECT_EQ(Shown(), before);
    }

    testing::TempFolder folder;
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};

  public:
    // Held open by a case, as another program would hold it.
    std::optional<testing::LockedFile> lock;
};

// What becomes of x.txt after the list shows it, and what clicking it then does: refused with
// the message box naming the cause and the view as it was, or shown.
struct BadInput {
    const char* name;
    std::function<void(BadInputTest&, const std::string& path)> make;
    // The second line of the refusal's box; nullptr when the file is shown.
    const char* cause;
    std::string shownText = {};
    // Why the case cannot be made here, or nullopt when it can.
    std::optional<std::string> (*whyUnavailable)() = [] { return std::optional<std::string>(); };
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

class BadFileClick : public BadInputTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadFileClick, ReactsAndKeepsTheViewWhenRefused) {
    const BadInput& c = GetParam();
    if (const auto reason = c.whyUnavailable()) GTEST_SKIP() << *reason;
    c.make(*this, PathOf("x.txt"));
    const View before = Shown();
    Click("x.txt");
    if (c.cause) {
        ExpectRefused("x.txt", c.cause, before);
    } else {
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(form.RichEdit1.Text(), c.shownText);
        EXPECT_EQ(form.Form1.Caption(), "x.txt - Velmora ver.1.13");
    }
    EXPECT_EQ(fake.screen.Cursor(), platform::crDefault);
}

void Replace(const std::string& path) { fs::remove(path); }
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadFileClick,
    ::testing::Values(
        BadInput{"MissingPath", [](BadInputTest&, const std::string& path) { Replace(path); },
                 "見つかりません"},
        BadInput{"LockedByAnotherOpen",
                 [](BadInputTest& test, const std::string& path) {
                     ASSERT_TRUE(test.lock.emplace(path).Holds());
                 },
                 "他のプログラムが使用中です"},
        BadInput{
            "WithoutReadPermission",
            [](BadInputTest&, const std::string& path) { fs::permissions(path, fs::perms::none); },
            "読み取りの権限がありません",
            {},
            [] { return testing::WhyUnavailable(testing::UnreadableWay::NoPermission); }},
        BadInput{"FolderNamedLikeAFile",
                 [](BadInputTest&, const std::string& path) {
                     Replace(path);
                     fs::create_directory(path);
                 },
                 "フォルダです"},
        BadInput{"Fifo",
                 [](BadInputTest&, const std::string& path) {
                     Replace(path);
                     ASSERT_TRUE(testing::MakeFifo(path));
                 },
                 "通常のファイルではありません",
                 {},
                 [] { return testing::WhyUnavailable(testing::UnreadableWay::Fifo); }},
        BadInput{"Device",
                 [](BadInputTest&, const std::string& path) {
                     Replace(path);
                     fs::create_symlink("/dev/zero", path);
                 },
                 "通常のファイルではありません",
                 {},
                 [] { return testing::WhyUnavailable(testing::UnreadableWay::Device); }},
        BadInput{"SymlinkLoop",
                 [](BadInputTest&, const std::string& path) {
                     Replace(path);
                     fs::create_symlink("x.txt", path);
                 },
                 // Anything else: the system's own message.
                 "Too many levels of symbolic links",
                 {},
                 testing::WhySymlinksUnavailable},
        BadInput{"SparseFileOver2GiB",
                 [](BadInputTest&, const std::string& path) {
                     WriteBytes(path, "A\r\n");
                     fs::resize_file(path, (std::uintmax_t{1} << 31) + 16);
                 },
                 "大きすぎます（2 GB まで）"},
        BadInput{"BinaryWithNuls",
                 [](BadInputTest&, const std::string& path) {
                     WriteBytes(path, std::string("A\0B\r\n\0\0C", 8));
                 },
                 nullptr, "AB\r\nC"},
        BadInput{"InvalidCp932Bytes",
                 [](BadInputTest&, const std::string& path) {
                     WriteBytes(path, "\x81\x20\xFF\xA0\x80\xFD\r\n\x82");
                 },
                 nullptr, "\x81\x20\xFF\xA0\x80\xFD\r\n\x82"}),
    [](const auto& param) { return std::string(param.param.name); });

#if !defined(_WIN32)
// POSIX names are bytes of any kind; a Windows name is UTF-16 and always reads as code page 932.
TEST_F(BadInputTest, AFileNameThatIsNotUtf8OpensUnderItsOwnBytes) {
    const std::string name = "\x82\xA0\xFF.txt";
    folder.Write(name, "kana\r\n");
    form.FileListBox1.Update();
    Click(name);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(form.RichEdit1.Text(), "kana\r\n");
    EXPECT_EQ(form.Form1.Caption(), name + " - Velmora ver.1.13");
}
#endif

// The shown document is the program's own copy: a search and a repair work on it after its
// file changed on disk, and a click on the file then shows what the disk holds.
struct ChangeWhileShown {
    const char* name;
    std::function<void(const std::string& path)> change;
    bool refusedAfterwards;
};

void PrintTo(const ChangeWhileShown& c, std::ostream* os) { *os << c.name; }

class FileChangedWhileShown : public BadInputTest,
                              public ::testing::WithParamInterface<ChangeWhileShown> {};

TEST_P(FileChangedWhileShown, SearchAndRepairWorkOnTheShownText) {
    const ChangeWhileShown& c = GetParam();
    WriteBytes(PathOf("x.txt"), "\xA4\xA2\r\n\r\nABC\r\n");
    Click("x.txt");
    c.change(PathOf("x.txt"));

    form.ComboBox1.TakeTextFromUser("ABC");
    fake.Dispatch([&] { form.BitBtn1.Click(); });
    EXPECT_EQ(form.ListMode, lmSearchHits);
    ASSERT_EQ(form.ListBox1.Count(), 1u);
    EXPECT_EQ(form.PositionTable[0], 6);

    fake.Dispatch([&] { form.EUC1->ChooseByShortCut(); });
    EXPECT_EQ(form.RichEdit1.Text(), "\x82\xA0\r\n\r\nABC\r\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{});

    const View before = Shown();
    Click("x.txt");
    if (c.refusedAfterwards) {
        ExpectRefused("x.txt", "見つかりません", before);
    } else {
        EXPECT_EQ(form.RichEdit1.Text(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FileChangedWhileShown,
    ::testing::Values(
        ChangeWhileShown{"Deleted", [](const std::string& p) { fs::remove(p); }, true},
        ChangeWhileShown{"Truncated", [](const std::string& p) { fs::resize_file(p, 0); }, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BadInputTest, AFolderThatVanishesWhileShownRefusesItsFilesAndKeepsTheView) {
    if (const auto reason = testing::WhyTheShownFolderCannotVanish()) GTEST_SKIP() << *reason;
    fs::create_directory(PathOf("sub"));
    WriteBytes(PathOf("sub/in.txt"), "Inside\r\n");
    form.DirectoryListBox1.SetDirectory(PathOf("sub"));
    Click("in.txt");
    ASSERT_EQ(form.RichEdit1.Text(), "Inside\r\n");
    fs::remove_all(PathOf("sub"));

    const View before = Shown();
    Click("in.txt");
    ExpectRefused("sub/in.txt", "見つかりません", before);
    // The search in the shown text needs no folder.
    form.ComboBox1.TakeTextFromUser("side");
    fake.Dispatch([&] { form.BitBtn1.Click(); });
    EXPECT_EQ(form.ListBox1.Count(), 1u);
    EXPECT_EQ(Messages().size(), 1u);
}

// Given on the command line, a path that names no readable file is reported at start with its
// cause; the window comes up in the no-file state.
TEST_F(BadInputTest, AStartPathThatCannotBeOpenedIsReportedOnce) {
    std::vector<std::pair<const char*, const char*>> cases = {{"missing.txt", "見つかりません"}};
    if (!testing::WhyUnavailable(testing::UnreadableWay::Fifo)) {
        ASSERT_TRUE(testing::MakeFifo(PathOf("pipe.txt")));
        cases.emplace_back("pipe.txt", "通常のファイルではありません");
    }
    for (const auto& [name, cause] : cases) {
        // Started from elsewhere, as a program is: the browser enters the file's folder.
        fs::current_path("/");
        testing::FakePlatform platform;
        const std::string path = PathOf(name);
        TForm1 started(platform.Services(), {path});
        platform.Dispatch([&] { started.FormCreate(); });
        platform.Dispatch([&] { started.FormShow(); });
        ASSERT_EQ(platform.messageBox.shown.size(), 1u) << name;
        EXPECT_EQ(platform.messageBox.shown[0].text, CannotOpenFileMessage(path) + ".\n" + cause);
        EXPECT_EQ(started.RichEdit1.Text(), NoFileText()) << name;
        EXPECT_EQ(started.Form1.Caption(), "Velmora ver.1.13") << name;
        EXPECT_EQ(started.FileListBox1.ItemIndex(), -1) << name;
    }
}

}  // namespace
}  // namespace velmora
