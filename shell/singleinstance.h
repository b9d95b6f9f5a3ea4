// One running copy per user: a second start asks the running one to bring
// its board forward (or to run a command, such as converting the document's
// selection), then ends. The two meet on a local socket in the
// abstract namespace (nothing left on disk when a copy dies), named after
// the user and the settings folder, so a test run with its own settings
// never meets the user's copy.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // What start() found.
    enum class Role {
        First,  // no copy was running: this one now answers later starts
        Second, // a running copy was asked to come forward: end this one
        Alone,  // no copy answered and this one cannot listen: run unreachable
    };

    explicit SingleInstance(const QString& name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // "pelinart-<user id>-<hash of the settings folder>".
    static QString defaultName();
    const QString& name() const { return name_; }

    // Asks a running copy to come forward, or to run command when one is
    // given; when none answers, listens for later starts. Waits at most a
    // second or two, once, before the window shows.
    Role start(const QString& command = QString());

signals:
    // Another start asked this copy to bring its windows to the front.
    void showRequested();
    // Another start asked this copy to run a command (its command-line name).
    void commandRequested(const QString& command);

private:
    bool askRunning(const QString& command);
    void answer();

    QString name_;
    QLocalServer* server_ = nullptr;
};
