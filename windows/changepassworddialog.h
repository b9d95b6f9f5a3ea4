// ChangePasswordDialog: the new password twice (not shown) and whether the
// keyring keeps it; the change is made by the running program, which holds
// the dictionary. A refusal is said in the dialog, which stays open.
#pragma once

#include <QDialog>

class PasswordChange;
class QCheckBox;
class QLabel;
class QLineEdit;

class ChangePasswordDialog : public QDialog {
    Q_OBJECT

public:
    ChangePasswordDialog(PasswordChange& change, QWidget* parent = nullptr);

    // What the user should know after a change (empty when nothing).
    const QString& note() const { return note_; }

    void accept() override;

private:
    PasswordChange& change_;
    QLineEdit* password_;
    QLineEdit* repeat_;
    QCheckBox* keep_;
    QLabel* problem_;
    QString note_;
};
