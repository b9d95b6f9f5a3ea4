// The dictionary the benchmarks read: PELINART_DICTIONARY, or the one the
// build made (PELINART_BUNDLED_DICTIONARY, set by each benchmark's CMake file).
#pragma once

#include <QString>

inline QString benchDictionaryPath() {
    const QString path = qEnvironmentVariable("PELINART_DICTIONARY");
    return path.isEmpty() ? QStringLiteral(PELINART_BUNDLED_DICTIONARY) : path;
}
