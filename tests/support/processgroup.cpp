// ProcessGroup: group-wide SIGKILL with a check in /proc that it worked.
#include "tests/support/processgroup.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace {

// Fields of /proc/<pid>/stat after the parenthesised command name:
// state ppid pgrp ...
bool readStat(const QString& pid, char* state, qint64* group) {
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = file.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 3 || fields.at(0).isEmpty())
        return false;
    *state = fields.at(0).at(0);
    *group = fields.at(2).toLongLong();
    return true;
}

} // namespace

qint64 ProcessGroup::groupOf(qint64 pid) {
    const pid_t group = getpgid(static_cast<pid_t>(pid));
    return group < 0 ? 0 : group;
}

bool ProcessGroup::isAlive(qint64 groupId) {
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isPid = false;
        entry.toLongLong(&isPid);
        char state = 0;
        qint64 group = 0;
        if (isPid && readStat(entry, &state, &group) && group == groupId && state != 'Z' &&
            state != 'X')
            return true;
    }
    return false;
}

bool ProcessGroup::kill(qint64 groupId, int timeoutMs) {
    // A group id of 0 or 1, or our own, would hit far more than the office.
    if (groupId <= 1 || groupId == getpgrp())
        return false;
    ::kill(-static_cast<pid_t>(groupId), SIGKILL);
    const QDeadlineTimer deadline(timeoutMs);
    while (isAlive(groupId)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
