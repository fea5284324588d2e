#include "Project1.h"

#include "CoreDumps.h"
#include "DisplayChoice.h"
#include "InstanceGuard.h"
#include "LongTextAccessible.h"
#include "RunningCopy.h"
#include "Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char GuardName[] = "title";

// Shows the window above the others and gives it the keyboard, restoring it when minimised.
void BringToFront(TForm1& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

bool LoadQtChineseTexts(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

int RunProject1(int argc, char** argv) {
    // The window will hold a key and a plain text: no core file may keep them.
    if (!CoreDumps::Forbid())
        std::fputs("quillmere: warning: core dumps could not be turned off\n", stderr);
    // The guard comes first, so that a second copy ends before it touches the display.
    const InstanceGuard::Result guard = InstanceGuard::Acquire(GuardName);
    if (guard.outcome == InstanceGuard::Outcome::NoPlace) {
        std::fprintf(stderr, "quillmere: %s\n", guard.problem.c_str());
    }
    if (guard.outcome == InstanceGuard::Outcome::AnotherCopyRuns) {
        const std::string socket = RunningCopy::SocketPath(InstanceGuard::Directory(), GuardName);
        if (RunningCopy::AskToRaise(socket) != RunningCopy::Answer::Raised) {
            std::fputs("quillmere: the running copy did not answer; its window was not raised\n",
                       stderr);
        }
    }
    if (guard.outcome != InstanceGuard::Outcome::Acquired) return 0;

    const std::string platforms = DisplayChoice::Choose(DisplayChoice::FromEnvironment());
    if (platforms.empty()) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(DisplayChoice::NoDisplayMessage.size()),
                     DisplayChoice::NoDisplayMessage.data());
        return 1;
    }
    // Handed to Qt as an argument, not through the environment, so that the programs this one
    // starts (the web browser) choose their own platform.
    std::string platformOption = "-platform";
    std::string platformList = platforms;
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0),
                     {platformOption.data(), platformList.data()});
    int argumentCount = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);

    QApplication application(argumentCount, arguments.data());
    // The application's title captions the message boxes. It is set as the name and not as the
    // display name, which Qt would append to the window's caption. The desktop entry named after
    // the program's AppStream id gives taskbars and docks the name "Quillmere".
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Quillmere"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillmere.ico")));
    LoadQtChineseTexts(application);
    LongTextAccessible::Install();

    TForm1 window;
    Form1 = &window;
    RunningCopy::Listen(RunningCopy::SocketPath(InstanceGuard::Directory(), GuardName), window,
                        [&window] { BringToFront(window); });
    window.show();
    QApplication::exec();
    Form1 = nullptr;
    return 0;
}
