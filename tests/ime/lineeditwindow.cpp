// A Qt line edit for the typing test: says "ready" once it has the focus and
// prints its whole text on a line of its own after every change.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("pelinart-ime-typing"));
    edit.resize(400, 40);
    QObject::connect(&edit, &QLineEdit::textChanged, [](const QString& text) {
        std::printf("text:%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    QObject::connect(&app, &QApplication::focusChanged, [&edit](QWidget*, QWidget* now) {
        if (now == &edit) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    });
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    return app.exec();
}
