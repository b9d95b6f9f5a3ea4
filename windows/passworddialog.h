// PasswordDialog: asks for the dictionary's password when none of the known
// ones opens it, once, before any window needs the dictionary; offers to keep
// it in the keyring.
#pragma once

#include "shell/passwordprompt.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class PasswordDialog : public QDialog, public PasswordPrompt {
    Q_OBJECT

public:
    explicit PasswordDialog(QWidget* parent = nullptr);

    PasswordAnswer ask(const QString& message, bool keepOffered) override;

private:
    QLabel* message_;
    QLineEdit* password_;
    QCheckBox* keep_;
    QPushButton* ok_;
};
