// Logging category of the word processor bridge.
#include "bridge/bridgelog.h"

// Debug messages (such as "no office answers", logged at every attempt while
// Writer is closed) stay off unless QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcBridge, "pelinart.bridge", QtInfoMsg)
