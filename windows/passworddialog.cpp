// PasswordDialog: a message, the password (not shown), keep it, OK or Quit.
#include "windows/passworddialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the message, the masked password field, the keep box and the OK and Quit buttons; OK
// stays disabled while the field is empty.
PasswordDialog::PasswordDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Pelinart"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    layout->addWidget(message_);
    auto* form = new QFormLayout;
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(tr("Password:"), password_);
    layout->addLayout(form);
    keep_ = new QCheckBox(tr("Keep it in the keyring"), this);
    keep_->setObjectName(QStringLiteral("keep"));
    layout->addWidget(keep_);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("ok"));
    QPushButton* quit = buttons->addButton(tr("Quit"), QDialogButtonBox::RejectRole);
    quit->setObjectName(QStringLiteral("quit"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // OK is enabled only while the field holds text.
    connect(password_, &QLineEdit::textChanged, this,
            [this](const QString& text) { ok_->setEnabled(!text.isEmpty()); });
    // The field starts empty, so no textChanged has run yet to set this.
    ok_->setEnabled(false);
}

PasswordAnswer PasswordDialog::ask(const QString& message, bool keepOffered) {
    message_->setText(message);
    // Clearing removes any earlier entry and, through textChanged, disables OK again.
    password_->clear();
    keep_->setVisible(keepOffered);
    // The box is ticked by default when offered, and hidden otherwise.
    keep_->setChecked(keepOffered);
    password_->setFocus();
    PasswordAnswer answer;
    // Quit or closing the dialog returns the answer as default-constructed, with nothing set here.
    if (exec() != QDialog::Accepted)
        return answer;
    answer.given = true;
    // The password is handed on as UTF-8 bytes.
    answer.password = password_->text().toUtf8();
    // keep can only be true when keeping was offered, even if the hidden box was ticked.
    answer.keep = keepOffered && keep_->isChecked();
    // The field is emptied once read, so the password does not stay in it between asks.
    password_->clear();
    return answer;
}
