/*
 * Drives the whole main form over a folder with archives and checks that they behave as folders
 * there: they are entered, left, searched, dropped and given as a start path. The tests act
 * through the controls, mostly inside the fake platform's Dispatch, and then look at the folder
 * list, the file list, the text, the caption and the headings. What the user would be told is read
 * from the fake's message box, and what would be handed to other programs from its shell.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "browser/folder_reading.h"
#include "browser/path_rules.h"
#include "browser_test_support.h"
#include "support/archive_bytes.h"
#include "support/fake_platform.h"
#include "support/form_queries.h"
#include "viewer/no_file_text.h"

namespace velmora {
namespace {

using testing::EntriesOf;
using testing::IndexOfFile;
using Names = std::vector<std::string>;

Names FilesOf(const FileListBox& files) {
    Names names;
    for (std::size_t i = 0; i < files.Count(); ++i) names.push_back(files.Item(i));
    return names;
}

// 日本語 and 読んでね.txt in code page 932.
const std::string kNihongo = "\x93\xFA\x96\x7B\x8C\xEA";
const std::string kYondene = "\x93\xC7\x82\xF1\x82\xC5\x82\xCB.txt";

// The window on a folder that holds a zip of Shift-JIS names and an encrypted one.
class ArchiveWindowTest : public ::testing::Test {
  protected:
    // The files are written before the folder is set, because the lists show what was there when
    // the folder was read.
    void SetUp() override {
        Write("docs.zip",
              testing::StoredZip({{kNihongo + "/" + kYondene, "Title\r\nbody key\r\n\r\nNext\r\n"},
                                  {kNihongo + "/other.txt", "nothing\r\n"},
                                  {"top.txt", "top\r\n"}}));
        Write("locked.zip",
              testing::StoredZip({{"secret.txt", "xxxxxxxxxxxxxxxx"}}, testing::kZipEncrypted));
        Write("a.txt", "A\r\n");
        form.FormCreate();
        form.DriveComboBox1.SetDrives({{"/", "/"}});
        form.DirectoryListBox1.SetDirectory(folder.Path());
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder.PathOf(name), std::ios::binary) << bytes;
    }
    // Opens the folder list's entry of that label as a double-click does.
    void Open(const std::string& label) {
        // Labels are compared from the top, so a level of the path wins over a sub-folder of the
        // same label. That also lets a test go back up by naming a folder it is in.
        const auto& entries = form.DirectoryListBox1.Entries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].label == label) {
                // Opening changes the entries that this loop refers to, so it must return right
                // after and not go on to the next index.
                fake.Dispatch([&] { form.DirectoryListBox1.UserDoubleClick(static_cast<int>(i)); });
                return;
            }
        ADD_FAILURE() << "no folder " << label;
    }
    void Click(const std::string& name) {
        fake.Dispatch([&] { form.FileListBox1.UserSelect(IndexOfFile(form.FileListBox1, name)); });
    }

    // The form is built from the fake's services, so fake stands before it and is destroyed after
    // it.
    testing::BrowserFolder folder;
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
};

TEST_F(ArchiveWindowTest, AnArchiveIsEnteredLeftAndReadAsAFolder) {
    const std::string zip = folder.PathOf("docs.zip");
    const auto& entries = form.DirectoryListBox1.Entries();
    // Archives are listed among the sub-folders, and a.txt is not; with no real sub-folder here,
    // the last entry is the second archive by name.
    ASSERT_EQ(entries.back().label, "locked.zip");
    EXPECT_TRUE(entries.back().archive);

    Open("docs.zip");
    EXPECT_EQ(form.DirectoryListBox1.Directory(), zip);
    EXPECT_EQ(form.DirectoryListBox1.Entries().back().label, kNihongo);
    // Entering an archive selects none of its files, so there are no headings and the placeholder
    // text is shown.
    EXPECT_EQ(EntriesOf(form.ListBox1), Names{});
    EXPECT_EQ(form.RichEdit1.Text(), NoFileText());
    Open(kNihongo);
    ASSERT_EQ(form.FileListBox1.Directory(), testing::Join(zip, kNihongo));
    ASSERT_EQ(form.FileListBox1.Count(), 2u);

    Click(kYondene);
    EXPECT_EQ(form.RichEdit1.Text(), "Title\r\nbody key\r\n\r\nNext\r\n");
    // The caption names the archive and the entry's path in it.
    EXPECT_EQ(form.Form1.Caption(),
              testing::Join(zip, kNihongo + "/" + kYondene) + " - Velmora ver.1.13");
    // The headings are the first line and the line after the blank one; "body key" follows
    // directly on a heading and is none.
    EXPECT_EQ(EntriesOf(form.ListBox1), (Names{"Title", "Next"}));

    // Nothing may be written to hand an entry over to another program.
    fake.Dispatch([&] { form.Appli1->ChooseByShortCut(); });
    EXPECT_FALSE(form.Appli1->Enabled());
    EXPECT_FALSE(form.Appli1->StatusTip().empty());
    EXPECT_TRUE(fake.shell.opened.empty());

    // Leaving goes back up as from a folder.
    Open("docs.zip");
    EXPECT_EQ(form.FileListBox1.Directory(), zip);
    EXPECT_EQ(EntriesOf(form.ListBox1), Names{});
    Open(paths::LastComponent(folder.Path()));
    EXPECT_EQ(form.FileListBox1.Directory(), folder.Path());
    EXPECT_NE(IndexOfFile(form.FileListBox1, "a.txt"), -1);
    // Appli1 is looked at after a click on Help1, once with no file selected and once with a.txt,
    // a file on disk. The second must enable it again and clear the tip that gave the reason.
    form.Help1->Click();
    EXPECT_FALSE(form.Appli1->Enabled());
    Click("a.txt");
    form.Help1->Click();
    EXPECT_TRUE(form.Appli1->Enabled());
    EXPECT_TRUE(form.Appli1->StatusTip().empty());
}

TEST_F(ArchiveWindowTest, TheSearchOverFilesNarrowsTheFilesOfAnArchive) {
    Open("docs.zip");
    Open(kNihongo);
    // "key" occurs in the text of the first file ("body key") but not in other.txt ("nothing"), so
    // one of the two names is left.
    form.ComboBox1.TakeTextFromUser("key");
    fake.Dispatch([&] { form.BitBtn1.Click(); });
    EXPECT_EQ(FilesOf(form.FileListBox1), Names{kYondene});
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

TEST_F(ArchiveWindowTest, AnEncryptedEntryIsRefusedWithItsCauseAndTheViewStaysAsItWas) {
    Click("a.txt");
    Open("locked.zip");
    ASSERT_EQ(FilesOf(form.FileListBox1), Names{"secret.txt"});
    // A text that no file here holds: finding it unchanged shows that the refused click neither
    // loaded nor cleared anything.
    form.RichEdit1.SetText("shown\r\n");
    Click("secret.txt");
    EXPECT_EQ(form.RichEdit1.Text(), "shown\r\n");
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_TRUE(fake.messageBox.shown[0].error);
    EXPECT_NE(fake.messageBox.shown[0].text.find("暗号化されています"), std::string::npos);
}

TEST_F(ArchiveWindowTest, ADamagedArchiveIsReportedWhenEnteredAndTheFolderStaysShown) {
    // The four bytes of a zip's local header make the file count as an archive, so it is listed;
    // the filler after them makes reading its entries fail.
    Write("damaged.zip", "PK\x03\x04" + std::string(100, '\x7F'));
    // Going into another folder and back makes the list read the folder again, which setting the
    // folder already shown would not do. Without it damaged.zip would have no entry to open.
    form.DirectoryListBox1.SetDirectory(folder.PathOf("docs.zip"));
    form.DirectoryListBox1.SetDirectory(folder.Path());
    Open("damaged.zip");
    EXPECT_EQ(form.DirectoryListBox1.Directory(), folder.Path());
    EXPECT_EQ(form.FileListBox1.Directory(), folder.Path());
    ASSERT_EQ(fake.messageBox.shown.size(), 1u);
    EXPECT_NE(fake.messageBox.shown[0].text.find("書庫が壊れています"), std::string::npos);
}

TEST_F(ArchiveWindowTest, ADroppedArchiveIsEnteredAndAStartPathNamingOneIsShownAsAFolder) {
    const std::string zip = folder.PathOf("docs.zip");
    fake.Dispatch([&] { form.Form1.UserDrop({{zip}}); });
    EXPECT_EQ(form.DirectoryListBox1.Directory(), zip);
    EXPECT_EQ(FilesOf(form.FileListBox1), Names{"top.txt"});
    EXPECT_EQ(form.RichEdit1.Text(), NoFileText());

    // A second form on the same fake platform, so the last check, that no message was shown,
    // covers the drop and both start paths.
    TForm1 started{fake.Services(), {zip}};
    fake.Dispatch([&] { started.FormCreate(); });
    fake.Dispatch([&] { started.FormShow(); });
    EXPECT_EQ(started.DirectoryListBox1.Directory(), zip);
    EXPECT_EQ(started.Form1.Caption(), zip + " - Velmora ver.1.13");
    EXPECT_EQ(started.RichEdit1.Text(), NoFileText());

    // A start path may name a file inside one, too.
    TForm1 inside{fake.Services(), {testing::Join(zip, kNihongo + "/" + kYondene)}};
    fake.Dispatch([&] { inside.FormCreate(); });
    fake.Dispatch([&] { inside.FormShow(); });
    // The archive folder holding the file becomes the folder shown, and the file itself is opened.
    EXPECT_EQ(inside.FileListBox1.Directory(), testing::Join(zip, kNihongo));
    EXPECT_EQ(inside.RichEdit1.Text(), "Title\r\nbody key\r\n\r\nNext\r\n");
    EXPECT_TRUE(fake.messageBox.shown.empty());
}

}  // namespace
}  // namespace velmora
