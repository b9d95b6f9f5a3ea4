// ChangePasswordDialog: asks, changes through PasswordChange, says why not.
#include "windows/changepassworddialog.h"

#include "shell/passwordchange.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the form top to bottom: intro, two hidden password fields, the keyring box, a hidden
// problem label and OK/Cancel; the object names let each widget be found by name.
ChangePasswordDialog::ChangePasswordDialog(PasswordChange& change, QWidget* parent)
    : QDialog(parent), change_(change) {
    setWindowTitle(tr("Change password"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("The dictionary's new password. Keep it safe: without it the "
                                "dictionary does not open."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    repeat_ = new QLineEdit(this);
    repeat_->setObjectName(QStringLiteral("repeat"));
    repeat_->setEchoMode(QLineEdit::Password);
    form->addRow(tr("New password:"), password_);
    form->addRow(tr("Again:"), repeat_);
    layout->addLayout(form);
    keep_ = new QCheckBox(tr("Keep it in the keyring"), this);
    keep_->setObjectName(QStringLiteral("keep"));
    // Kept before: kept again, so that the keyring never holds the old one.
    keep_->setChecked(change_.isKept());
    layout->addWidget(keep_);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setWordWrap(true);
    // Stays hidden until a refused change in accept fills it in.
    problem_->hide();
    layout->addWidget(problem_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    layout->addWidget(buttons);
    // OK goes to the overridden accept, which may keep the dialog open; Cancel closes it at once.
    connect(buttons, &QDialogButtonBox::accepted, this, &ChangePasswordDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ChangePasswordDialog::accept() {
    // Both fields go as UTF-8 bytes with the checkbox state; PasswordChange decides whether they
    // match and are accepted.
    const PasswordChange::Result result =
        change_.change(password_->text().toUtf8(), repeat_->text().toUtf8(), keep_->isChecked());
    // On refusal the reason is shown, only the repeat field is cleared and focused, and the dialog
    // stays open for another try.
    if (!result.changed) {
        problem_->setText(result.problem);
        problem_->show();
        repeat_->clear();
        repeat_->setFocus();
        return;
    }
    // The typed passwords are cleared before closing; the note is kept so the caller can read it
    // through note() once the dialog has closed.
    password_->clear();
    repeat_->clear();
    note_ = result.note;
    QDialog::accept();
}
