// Whether the dictionary file is still sound: SQLite's quick check of every
// page, run once the program is up, and only when the file's size or
// modification time changed since the last check that found it sound.
#pragma once

#include <QCoreApplication>
#include <QString>

class QSettings;
namespace store {
class DictionaryDb;
}

class DictionaryCheck {
    Q_DECLARE_TR_FUNCTIONS(DictionaryCheck)

public:
    enum class Outcome {
        Unchanged,  // the file is as it was at the last clean check: not checked again
        Sound,      // checked and sound; the file's stamp is kept
        Damaged,    // checked and damaged
        NotChecked, // the file cannot be opened or is held elsewhere: the windows say why
    };
    struct Result {
        Outcome outcome = Outcome::NotChecked;
        QString message; // what to tell the user; empty when there is nothing to say
    };

    // settings keeps the stamp of the last clean check. userCopy, when not
    // empty, is the user's own copy: deleting it brings the bundled
    // dictionary back at the next start.
    DictionaryCheck(QSettings& settings, QString userCopy);

    // Opens the dictionary when the check is due and checks it. Damage is
    // said once: a second run finds it again but has no message.
    Result run(store::DictionaryDb& dictionary);

private:
    QString damagedMessage(const QString& path) const;

    QSettings& settings_;
    QString userCopy_;
    bool told_ = false;
};
