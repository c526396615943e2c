#include "common/gui/qtdialogs.h"
#include "gui/icons.h"
#include "gui/mainwindow.h"
#include "gui/startfolder.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The desktop entry's name: desktops match the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.olvek.olvek"));
    QtDialogs qtDialogs;
    setDialogs(&qtDialogs);
    EnterStartFolder();
    app.setWindowIcon(LoadIcon(QStringLiteral("comet.png")));
    MainWindow window;
    window.show();
    const int code = app.exec();
    setDialogs(nullptr);
    return code;
}
