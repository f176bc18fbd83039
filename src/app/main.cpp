#include <QApplication>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "platform/qt/application/command_line_options.h"
#include "platform/qt/application/command_script.h"
#include "platform/qt/application/handler_guard.h"
#include "platform/qt/application/qt_application.h"
#include "platform/qt/application/qt_file_watcher.h"
#include "platform/qt/application/qt_services.h"
#include "platform/qt/application/timing_probe.h"
#include "platform/qt/window/main_window.h"
#include "platform/qt/view/font_substitutes.h"
#include "platform/qt/view/text_view_accessible.h"
#if defined(_WIN32)
#include "platform/qt/application/windows_arguments.h"
#else
#include "platform/qt/application/termination_signal.h"
#endif

int main(int argc, char** argv) {
    using namespace velmora;
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
#if defined(_WIN32)
    qt::WindowsArguments windowsArguments;
    argc = windowsArguments.Count();
    argv = windowsArguments.Values();
#endif
    qt::CommandLineOptions options(argc, argv);
    options.AnswerHelpOrVersion();
    if (!options.CheckOptionsBeforeTheToolkit()) return 1;
    // QApplication takes its own options (-platform, -style...) out of the arguments before
    // "--"; the rest are the program's, as bytes in the file system's encoding.
    QApplication application(options.ToolkitArgumentCount(), options.ToolkitArguments());
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    const std::optional<std::vector<std::string>> paths = options.PathArguments();
    if (!paths) return 1;
    qt::RegisterFontSubstitutes();
    qt::InstallTextViewAccessibility();

    qt::QtApplication app;
    qt::QtScreen screen;
    qt::QtMessageBox messageBox;
    qt::QtClipboard clipboard;
    qt::QtShell shell;
    app.SetTitle("Velmora");
    const qt::HandlerGuard guard(app, messageBox);
    qt::QtFileWatcher watcher(app);
    watcher.SetGuard(guard.AsFunction());

    // The form outlives its window: the window may be destroyed by the exit command while the
    // form's state is still in use further up the stack.
    TForm1 form({app, screen, messageBox, clipboard, shell, watcher}, *paths);
    QPointer<qt::MainWindow> window = new qt::MainWindow(form, guard);
    app.SetMainWindow(window);
    messageBox.SetParentWindow(window);
    shell.SetParentWindow(window);
#if !defined(_WIN32)
    // SIGTERM, SIGINT and SIGHUP end the program as the close box does.
    const qt::TerminationSignal onTerminate([&] {
        if (window && window->isVisible())
            window->close();
        else
            guard([&] { form.FormClose(); });
    });
#endif

    guard([&] { form.FormCreate(); });
    // A failure in FormShow is reported, and the window is shown all the same.
    guard([&] { form.FormShow(); });
    if (window) window->ShowCentred();
    if (const QString script = qt::CommandScriptPath(); window && !script.isEmpty())
        qt::RunCommandScript(*window, script);
    // Only for the benchmark driver: off unless its environment variable is set.
    const std::unique_ptr<qt::TimingProbe> probe =
        window ? qt::TimingProbe::FromEnvironment(form, *window) : nullptr;
    if (probe) probe->Start();
    app.Run();
    delete window.data();
    return 0;
}
