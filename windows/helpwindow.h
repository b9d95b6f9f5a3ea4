// The program's own help viewer: the help pages shown inside the program when
// the desktop has no program to open them with (no browser, no xdg-open).
// Links between the pages are followed here; a link out of the help is not.
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class Session;

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(Session& session);

    QTextBrowser* browser() const { return browser_; }
    // The help's first page in the language of the texts, from its start.
    void showContents();
    // At its first showing the window takes the room beside asker (the
    // window whose help button was pressed) rather than covering it.
    void placeBeside(const QRect& asker);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow(const QUrl& link);
    void retranslateUi();

    Session& session_;
    QTextBrowser* browser_ = nullptr;
    bool placed_ = false;
    QRect asker_;
};
