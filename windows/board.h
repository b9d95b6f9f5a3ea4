// The main board: a small window above all others with one picture button
// for each dictionary window. Closing it ends the program.
#pragma once

#include <QWidget>

class PasswordChange;
class Session;
class QMenu;
class QPushButton;

class Board : public QWidget {
    Q_OBJECT

public:
    explicit Board(Session& session);

    // The pictures of the two buttons (63 x 26 pixels).
    static QPixmap vietHanPicture();
    static QPixmap hanVietPicture();

    // Extra entries of the board's context menu (set by the program).
    void addMenuAction(QAction* action);
    // Offers "Change password…" in the context menu (set by the program when
    // the dictionary has a password that can be changed).
    void setPasswordChange(PasswordChange* change) { passwordChange_ = change; }
    // Turns sharing with the input method on or off; says when the shared
    // files are less protected than the dictionary.
    void setSharing(bool on);
    // Asks the new password and changes it; says how it went.
    void changePassword();

signals:
    // The texts changed language: extra entries set theirs again.
    void languageChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Asks first, then forgets every character the user chose.
    void forgetChoices();
    // The dictionary windows shown list their text again in the new order.
    void lookUpAgainInOpenWindows();
    // The texts in the current language.
    void retranslateUi();
    // The submenu "Language": the system's, Vietnamese or English.
    void addLanguageMenu(QMenu& menu);
    // which: 1 for the document font, 2 for the second candidate font.
    void chooseFont(int which, const QString& title);
    // "Quick typing": the setting of the Viet-to-Han reading box's keys.
    void addQuickTyping(QMenu& menu);

    Session& session_;
    QList<QAction*> extraActions_;
    PasswordChange* passwordChange_ = nullptr;
    QPushButton* vietHanButton_ = nullptr;
    QPushButton* hanVietButton_ = nullptr;
};
