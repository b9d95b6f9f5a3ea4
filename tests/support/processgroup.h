// ProcessGroup: ends every process of a process group, for test fixtures that
// start programs which start programs of their own (soffice, Xvfb).
#pragma once

#include <QtGlobal>

class ProcessGroup {
public:
    // The group of a running process; 0 when it has gone.
    static qint64 groupOf(qint64 pid);
    // Sends SIGKILL to the group and waits until none of its processes runs
    // (zombies not counted). Refuses this test's own group. True when the
    // group is gone.
    static bool kill(qint64 groupId, int timeoutMs = 10000);
    // Whether any process of the group still runs (zombies not counted).
    static bool isAlive(qint64 groupId);
};
