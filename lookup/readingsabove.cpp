/*
 * Returns, for each code point of text, the engine's first reading, or empty for non-letters and
 * characters without readings, so entries line up with toUcs4().
 */
#include "lookup/readingsabove.h"

namespace lookup {

QStringList ReadingsAbove::of(const LookupEngine& engine, const QString& text) {
    QStringList readings;
    for (const char32_t c : text.toUcs4()) {
        QString reading;
        if (QChar::isLetter(c)) {
            const LookupEngine::Answer found = engine.findReadings(QString::fromUcs4(&c, 1));
            if (!found.empty())
                reading = qText(found.at(0).reading);
        }
        readings.append(reading);
    }
    return readings;
}

} // namespace lookup
