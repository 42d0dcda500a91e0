// The smallest Qt desktop program, built with the same Qt as kiro-tool: one window with one
// label. The desktop figures measure kiro-tool against it.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("A minimal Qt program"));
    window.show();
    return QApplication::exec();
}
