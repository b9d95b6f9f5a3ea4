// The About window: who makes the program, where the data comes from, and
// the web address, which opens in the browser when clicked.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class Session;

class AboutWindow : public QWidget {
    Q_OBJECT

public:
    explicit AboutWindow(Session& session);

    static QString caption() { return QStringLiteral("Pelinart 1.0"); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Session& session_;
    bool placed_ = false;
    // The texts in the current language.
    void retranslateUi();

    QLabel* developers_ = nullptr;
    QLabel* purpose_ = nullptr;
    QLabel* website_ = nullptr;
    QLabel* credits_ = nullptr;
    QPushButton* close_ = nullptr; // "Close"
};
