/*
 * Finds the installed help pages and opens them, or the website, through the desktop. The opener
 * and the check for xdg-open are function members set in the constructor, QDesktopServices and a
 * search of the executable path, so they can be replaced; programDir is where the page is looked
 * for. There is one instance per session, found by its object name.
 */
#include "shell/helplauncher.h"

#include "i18n/language.h"
#include "shell/session.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcHelp, "pelinart.help", QtInfoMsg)

HelpLauncher::HelpLauncher(QObject* parent)
    : QObject(parent), opener([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      openerPresent(
          [] { return !QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty(); }),
      programDir(QCoreApplication::applicationDirPath()) {
    setObjectName(QStringLiteral("helpLauncher"));
}

HelpLauncher& HelpLauncher::of(Session& session) {
    auto* launcher = session.findChild<HelpLauncher*>(QStringLiteral("helpLauncher"),
                                                      Qt::FindDirectChildrenOnly);
    if (!launcher)
        launcher = new HelpLauncher(&session);
    return *launcher;
}

// For each folder, the page next to the program comes before the one in ../share/pelinart.
// Example: with Vietnamese there are four candidates, the two help/vi/ pages first, then the two
// English ones; otherwise only the English two. cleanPath() resolves the "..".
QStringList HelpLauncher::helpCandidates(const QString& programDir) {
    const QDir dir(programDir);
    QStringList candidates;
    // Pages in the user's language first, the English ones when those are missing.
    QStringList folders{QStringLiteral("help/")};
    if (i18n::Translations::vietnamese())
        folders.prepend(QStringLiteral("help/vi/"));
    for (const QString& folder : folders) {
        candidates << QDir::cleanPath(dir.filePath(folder + QStringLiteral("index.html")))
                   << QDir::cleanPath(dir.filePath(QStringLiteral("../share/pelinart/") + folder +
                                                   QStringLiteral("index.html")));
    }
    return candidates;
}

QString HelpLauncher::helpIndex() const {
    for (const QString& candidate : helpCandidates(programDir)) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

// Names the folder of the last candidate, the shared English one, whatever the language; empty
// when a page is found.
QString HelpLauncher::helpProblem() const {
    const QString index = helpIndex();
    if (index.isEmpty())
        return tr("The help pages are missing: they were not installed with the "
                  "program (looked for in %1).")
            .arg(
                QDir::toNativeSeparators(QFileInfo(helpCandidates(programDir).constLast()).path()));
    return QString();
}

// Without an opener the answer is false; an empty presence check counts as present.
bool HelpLauncher::hasOpener() const {
    return opener && (!openerPresent || openerPresent());
}

// Missing pages are checked before a missing opener; both return false alike, told apart only in
// the log.
bool HelpLauncher::openHelp() {
    const QString index = helpIndex();
    if (index.isEmpty()) {
        qCWarning(lcHelp) << "no help pages at" << helpCandidates(programDir);
        return false;
    }
    if (!hasOpener()) {
        qCInfo(lcHelp) << "the desktop has no program to open the help with";
        return false;
    }
    return open(QUrl::fromLocalFile(index));
}

QUrl HelpLauncher::websiteUrl() {
    return QUrl(QStringLiteral(PELINART_HOMEPAGE));
}

bool HelpLauncher::openWebsite() {
    return open(websiteUrl());
}

// An empty opener gives false without a call; any failure is logged with the URL.
bool HelpLauncher::open(const QUrl& url) {
    // The desktop's opener starts the browser detached: nothing here waits.
    const bool opened = opener && opener(url);
    if (!opened)
        qCWarning(lcHelp) << "the desktop did not open" << url.toString();
    return opened;
}
