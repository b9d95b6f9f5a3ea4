// The toolbar of the two dictionary windows: a column of small icons at the
// window's left edge (import the document's selection, copy, paste into the
// document, the editor, the help, About, and the window's own work on the
// document's selection: converting it in the Viet-to-Han window, readings
// above it in the Han-to-Viet window). The icon near the pointer is
// raised; the rule is applied whenever the pointer moves over the window's
// background, so nothing polls.
#pragma once

#include <QFrame>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <array>
#include <functional>

class QAction;
class QLineEdit;
class Session;

// Which icon the pointer raises, from its position over the window background
// in twips: the index of the icon (0 to 5, top to bottom), or -1 for none.
int toolbarHoverIcon(QPoint twips);

// One icon: a 17 x 17 picture with a raised border (state 1) or none (state 0).
class ToolIcon : public QFrame {
    Q_OBJECT

public:
    ToolIcon(const QPixmap& picture, QWidget* parent);

    int border() const { return border_; }
    // Changes the look only when the state changes, so that applying the
    // hover rule again and again never repaints.
    void setBorder(int state);

signals:
    void clicked();
    void hovered();
    void focusEntered();
    void focusLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPixmap picture_;
    int border_ = 0;
    bool pressed_ = false;
};

class Toolbar : public QObject {
    Q_OBJECT

public:
    // The two windows differ in which icons show the keyboard focus.
    enum class Host { VietHan, HanViet };
    enum Icon { ImportText, Copy, PasteToWord, Editor, Help, About, Selection, IconCount };

    // Creates the icons in design (the window's controls). readingBox is
    // the window's TextBox1, meaningsBox its TextBox2 (a QTextEdit,
    // QPlainTextEdit or QLineEdit).
    Toolbar(Session& session, Host host, QWidget* design, QLineEdit* readingBox,
            QWidget* meaningsBox);

    ToolIcon* icon(Icon which) const { return icons_[which]; }
    // The design names: "Picture5", "Picture7" ... "Picture11", and
    // "Picture12" for the work on the selection.
    static QString objectName(Icon which);
    // The icon's tooltip in the current language (Selection's is the host's).
    static QString toolTip(Icon which, Host host = Host::VietHan);
    // Sets the tooltips again (the language changed).
    void retranslateUi();

    // The pointer moved over the window's background; at is in the window's
    // own coordinates (pixels).
    void pointerMoved(QPoint at);

    // The click actions.
    void importText();
    void copy();
    void pasteToWord();
    void showEditor();
    void showHelp();
    void showAbout();
    // Viet-to-Han: converts the document's selection; Han-to-Viet: readings
    // above it (its menu also takes them off).
    void selectionWork();

    // The toolbar's notice in the current language; empty when it has none.
    QString noticeText() const;
    // The window's line now says something else: the notice is not said again.
    void forgetNotice() { noticeText_ = nullptr; }

signals:
    // A short line for the window to show (the help pages are missing);
    // said again in the new language when the language changes, and empty
    // once there is nothing to say.
    void notice(const QString& text);

private:
    void iconFocused(Icon which, bool in);
    void showOwnHelp();

    Session& session_;
    Host host_;
    QPointer<QWidget> design_;
    QPointer<QLineEdit> readingBox_;
    QPointer<QWidget> meaningsBox_;
    std::array<ToolIcon*, IconCount> icons_{};
    std::function<QString()> noticeText_;
    QPointer<QAction> readingsAction_;
    QPointer<QAction> removeReadingsAction_;
};
