#include "common/gui/qtdialogs.h"
#include "gui/mainwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QtDialogs qtDialogs;
    setDialogs(&qtDialogs);
    MainWindow window;
    window.show();
    const int code = app.exec();
    setDialogs(nullptr);
    return code;
}
