// Opens the program's help pages and its web site with the desktop's own
// opener (the browser), without a shell and without waiting for it.
#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

class Session;

class HelpLauncher : public QObject {
    Q_OBJECT

public:
    // Hands a URL to the desktop; true when the desktop took it.
    using Opener = std::function<bool(const QUrl&)>;

    explicit HelpLauncher(QObject* parent = nullptr);

    // The launcher of this session, made on first use (so tests can replace
    // its opener before a window uses it).
    static HelpLauncher& of(Session& session);

    // QDesktopServices::openUrl unless replaced.
    Opener opener;
    // Whether the desktop has a program to open pages with (xdg-open on the
    // path unless replaced).
    std::function<bool()> openerPresent;
    // Where the program is; the help is looked for from here.
    QString programDir;

    // The places the help's first page is looked for, in order: beside the
    // program (a build or an unpacked copy), then the installed layout; the
    // Vietnamese pages (help/vi/) first while the texts are Vietnamese.
    static QStringList helpCandidates(const QString& programDir);
    // The first candidate that exists; empty when there is none.
    QString helpIndex() const;

    // Why the help cannot be shown, in words for the user (that its pages
    // are missing, and where they were looked for); empty when it can be.
    QString helpProblem() const;
    // Whether the desktop has a program to open the pages with; without one
    // the program shows them itself.
    bool hasOpener() const;

    // Each returns whether the desktop took the request. A missing help page,
    // or no program to open it with, is only logged here.
    bool openHelp();
    bool openWebsite();
    // The project's home on the web, shown in the About window: the build's
    // PELINART_HOMEPAGE setting, empty when the project has none (and then
    // no address is shown).
    static QUrl websiteUrl();

private:
    bool open(const QUrl& url);
};
