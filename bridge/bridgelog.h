// Logging category of the word processor bridge ("pelinart.bridge").
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBridge)
