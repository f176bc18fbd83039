// Times copying a large selection to the system clipboard the way Ctrl+C does (decoding, the
// toolkit's string, the clipboard), and what a paste of the same primary selection costs.
// QT_QPA_PLATFORM=offscreen ./clipboard_copy_bench [megabytes]; under X11 it uses the real one.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "platform/qt/qt_services.h"
#include "viewer/clipboard_text.h"
#include "viewer/viewer.h"

namespace {

using velmora::bench::SecondsOf;

void Measure(const char* kind, const std::string& bytes, velmora::qt::QtClipboard& clipboard) {
    velmora::Viewer viewer("RichEdit1", {}, &clipboard);
    viewer.SetOffersPrimarySelection(true);
    viewer.SetText(bytes);
    const double select = SecondsOf([&] {
        viewer.SetSelStart(velmora::Position(0));
        viewer.SetSelLength(viewer.GetTextLen());
    });
    const double decode = SecondsOf([&] { (void)velmora::ClipboardText(bytes); });
    const double copy = SecondsOf([&] { viewer.CopyToClipboard(); });
    qsizetype pasted = 0;
    const double paste = SecondsOf([&] {
        const QMimeData* primary = QGuiApplication::clipboard()->mimeData(QClipboard::Selection);
        if (primary) pasted = primary->text().size();
    });
    std::printf(
        "%s, %.0f MB: select all (offers the primary selection) %.3f s, decoding alone %.3f s, "
        "copy %.3f s (%lld units), primary selection pasted %.3f s (%lld units)\n",
        kind, static_cast<double>(bytes.size()) / 1e6, select, decode, copy,
        static_cast<long long>(QGuiApplication::clipboard()->text().size()), paste,
        static_cast<long long>(pasted));
    QGuiApplication::clipboard()->clear();
}

}  // namespace

int main(int argc, char** argv) {
    const long long megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
    QApplication application(argc, argv);
    velmora::qt::QtClipboard clipboard;
    const long long size = megabytes * 1000 * 1000;

    const std::string path = "/tmp/velmora-clipboard-bench.txt";
    velmora::bench::WriteJapaneseDocument(path, size);
    std::string japanese;
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        japanese.resize(static_cast<std::size_t>(size));
        japanese.resize(std::fread(japanese.data(), 1, japanese.size(), file));
        std::fclose(file);
    }
    std::printf("reference: iconv -f CP932 -t UTF-16LE of the Japanese text %.3f s\n",
                velmora::bench::SecondsOfCommand("iconv -f CP932 -t UTF-16LE " + path));
    std::remove(path.c_str());
    Measure("Japanese text", japanese, clipboard);

    // ASCII is the worst case: one UTF-16 unit for every byte.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(size));
    while (ascii.size() < static_cast<std::size_t>(size))
        ascii += "The quick brown fox jumps over the lazy dog.\r\n";
    Measure("ASCII text", ascii, clipboard);
    return 0;
}
