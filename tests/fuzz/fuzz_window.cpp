// The window's commands on the in-memory platform, each either chosen at the top of the loop
// or landing inside a pump of whatever runs then: a file click, a folder change, a double click
// on the shown folder, the repairs, a search, a list click, select all and copy, wrapping.
// After every command: the cursor is back, the document holds no NUL, and when the last
// thing that changed the document was a navigation, the window shows what it opened (no
// repair that the navigation overtook writes its result over it).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "app/form1.h"
#include "browser/path_rules.h"
#include "fuzz_support.h"
#include "support/fake_platform.h"
#include "support/temp_folder.h"
#include "viewer/no_file_text.h"

using namespace velmora;

namespace {

// Two folders of small texts in the encodings the window meets, made once for the run.
struct Folders {
    Folders() {
        std::filesystem::create_directory(folder.path + "/sub");
        const std::map<std::string, std::string> files = {
            {"a.txt", "\xA4\xA2\xA4\xA4\r\n\r\n\xB4\xC1\xBB\xFA\r\n"},
            {"b.txt", "\x1B$B$\"$$\x1B(B\r\n\r\n\x1B$B4A;z\x1B(B\r\n"},
            {"c.txt", "\x82\xA0\n\nAB\rCD\n"},
            {"e.txt", ""},
            {"sub/d.txt", std::string("x\r\n\r\ny\0z", 9)},
            {"w.txt", std::string("\xFF\xFE\x42\x30\x0D\x00\x0A\x00\x22\x6F", 10)},
        };
        for (const auto& [name, bytes] : files) {
            folder.Write(name, bytes);
            contents[folder.path + "/" + name] = bytes;
        }
    }
    testing::TempFolder folder;
    std::map<std::string, std::string> contents;  // by full path
};

const char* const kSearchTexts[] = {"あ", "A", "", "漢字", "x", "B4"};

class Session {
public:
    explicit Session(const Folders& folders) : folders_(folders) {
        form.FormCreate();
        form.DirectoryListBox1.SetDirectory(folders.folder.path);
        expected_ = form.RichEdit1.Text();
        expectedCaption_ = form.Form1.Caption();
        known_ = false;
    }

    // Runs command `kind` now, or posts it to the pump `delay` pumps ahead.
    void Command(int kind, int argument, int delay) {
        // VELMORA_FUZZ_TRACE=1 lists the commands of an input, to turn a finding into a test.
        static const bool trace = std::getenv("VELMORA_FUZZ_TRACE") != nullptr;
        if (trace) std::fprintf(stderr, "command %d (%d) at pump +%d\n", kind, argument, delay);
        auto run = [this, kind, argument] { fake.Dispatch([&] { Run(kind, argument); }); };
        if (delay == 0) {
            run();
            CheckAtTop();
        } else {
            fake.app.PostAtPump(delay, run);
        }
    }

    void Finish() {
        // Whatever is still queued lands in pumps that nothing else makes.
        for (int i = 0; i < 40; ++i) fake.Dispatch([&] { fake.Services().app.ProcessMessages(); });
        CheckAtTop();
    }

private:
    void Run(int kind, int argument) {
        RunCommand(kind, argument);
        revisionAtLastCommandEnd_ = form.RichEdit1.Revision();
    }

    void RunCommand(int kind, int argument) {
        switch (kind) {
            case 0: {  // a file click
                if (form.FileListBox1.Count() == 0) return;
                const int index = argument % static_cast<int>(form.FileListBox1.Count());
                const std::string path =
                    paths::JoinFileName(form.FileListBox1.Directory(),
                                        form.FileListBox1.Item(static_cast<std::size_t>(index)));
                // The click shows the file before it pumps; what lands in its pumps comes after.
                ++navigations_;
                Expect(fuzz::ReferenceNormalized(folders_.contents.at(path)),
                       paths::LastComponent(path) + " - " + form.VersionTitle);
                form.FileListBox1.UserSelect(index);
                return;
            }
            case 1:
            case 2: {  // a repair
                known_ = false;
                ++runningRepairs_;
                struct Done {
                    int& count;
                    ~Done() { --count; }
                } done{runningRepairs_};
                platform::MenuItem* const repairs[] = {form.EUC1, form.JIS1, form.UTF1, form.UTF2};
                const int navigationsBefore = navigations_;
                repairs[argument % 4]->ChooseByShortCut();
                // Overtaken by a navigation, the repair writes nothing after what ran in its
                // pumps, also when a repair started there after the navigation.
                if (navigations_ != navigationsBefore)
                    fuzz::Check(form.RichEdit1.Revision() == revisionAtLastCommandEnd_,
                                "a repair that a navigation overtook wrote its result");
                return;
            }
            case 3: {  // a folder change
                const std::string target =
                    form.DirectoryListBox1.Directory() == folders_.folder.path
                        ? folders_.folder.path + "/sub"
                        : folders_.folder.path;
                const auto& entries = form.DirectoryListBox1.Entries();
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    if (entries[i].path != target) continue;
                    ++navigations_;
                    Expect(NoFileText(), form.VersionTitle);
                    form.DirectoryListBox1.UserEnter(static_cast<int>(i));
                    return;
                }
                return;
            }
            case 4: {  // a double click on the shown folder
                const auto& entries = form.DirectoryListBox1.Entries();
                for (std::size_t i = 0; i < entries.size(); ++i) {
                    if (entries[i].path != form.DirectoryListBox1.Directory()) continue;
                    // A repair that no navigation stopped writes its text back over the no-file
                    // text when it ends.
                    if (runningRepairs_ == 0)
                        Expect(NoFileText(), form.VersionTitle);
                    else
                        known_ = false;
                    form.DirectoryListBox1.UserDoubleClick(static_cast<int>(i));
                    return;
                }
                return;
            }
            case 5:  // a search
                form.ComboBox1.TakeTextFromUser(kSearchTexts[argument % std::size(kSearchTexts)]);
                form.BitBtn1.Click();
                return;
            case 6:  // a list click
                if (form.ListBox1.Count() > 0)
                    form.ListBox1.UserSelect(argument % static_cast<int>(form.ListBox1.Count()));
                return;
            case 7:
                form.All1->ChooseByShortCut();
                form.Copy2->ChooseByShortCut();
                return;
            default:
                form.Wrap1->Click();
                return;
        }
    }

    void Expect(std::string text, std::string caption) {
        known_ = true;
        expected_ = std::move(text);
        expectedCaption_ = std::move(caption);
    }

    void CheckAtTop() {
        fuzz::Check(fake.screen.Cursor() == platform::crDefault, "the cursor is back");
        const std::string_view text = form.RichEdit1.Document().Bytes();
        fuzz::Check(text.find('\0') == std::string_view::npos, "no NUL in the document",
                    fuzz::Hex(text));
        fuzz::Check(form.ListBox1.Count() <= PositionTableCapacity, "list within the table");
        if (!known_) return;
        fuzz::Check(form.RichEdit1.Text() == expected_, "the navigation's document is shown",
                    fuzz::Hex(form.RichEdit1.Text()) + "expected " + fuzz::Hex(expected_));
        fuzz::Check(form.Form1.Caption() == expectedCaption_, "caption", form.Form1.Caption());
    }

    const Folders& folders_;
    testing::FakePlatform fake;
    TForm1 form{fake.Services(), {}};
    std::string expected_;
    std::string expectedCaption_;
    bool known_ = false;
    int runningRepairs_ = 0;
    int navigations_ = 0;
    std::uint64_t revisionAtLastCommandEnd_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folders folders;
    // Reading a file list moves the current directory; libFuzzer names its files relative to
    // the one it started in.
    static const std::filesystem::path startDirectory = std::filesystem::current_path();
    struct BackToStart {
        ~BackToStart() { std::filesystem::current_path(startDirectory); }
    } backToStart;
    FuzzedDataProvider input(data, size);
    Session session(folders);
    for (int commands = 0; commands < 64 && input.remaining_bytes() >= 3; ++commands) {
        const int kind = input.ConsumeIntegralInRange(0, 8);
        const int argument = input.ConsumeIntegral<std::uint8_t>();
        const int delay = input.ConsumeIntegralInRange(0, 24);
        session.Command(kind, argument, delay);
    }
    session.Finish();
    return 0;
}
