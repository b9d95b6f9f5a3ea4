// PageSalvage: the entries and learned choices that a damaged dictionary file
// still holds, read page by page (decrypted and parsed here, not by SQLite).
#pragma once

#include "store/dictionarystore.h"

#include <QByteArray>
#include <QString>

namespace store {

// What a page-by-page reading of a dictionary file found.
struct PageSalvageReport {
    qint64 entries = 0; // rows of `dict` handed over
    qint64 picks = 0;   // rows of `picks` handed over

    qint64 pagesRead = 0;    // pages that decrypted and passed their check
    qint64 pagesDamaged = 0; // pages in the file that failed their check
    qint64 pagesMissing = 0; // pages the file's header counts beyond its end
    // Readable pages whose parent was lost, whose rows may be entries or
    // learned choices but cannot be shown to be, and their rows: left out.
    qint64 pagesUnattributed = 0;
    qint64 rowsUnattributed = 0;
    // Rows of `dict` or `picks` whose continuation lies on a page that cannot
    // be read: left out.
    qint64 rowsLostToOverflow = 0;

    bool opened = false;          // the first page decrypted with the password
    bool entriesComplete = false; // every page of `dict` was read
    bool picksComplete = false;   // every page of `picks` was read (or there is no such table)
    // Why nothing could be read, or what was not read, in words a user
    // understands; empty when everything was read.
    QString detail;

    bool complete() const { return opened && entriesComplete && picksComplete; }
};

// Reads the file only (never writes it), and needs no lock: a tool that must
// not read a file another process is changing checks that first.
class PageSalvage {
public:
    // password as given to the dictionary: a text, or a raw key x'<hex>'.
    PageSalvage(QString path, QByteArray password);

    // Hands over the rows of `dict` in the order they were added (by row
    // number), then those of `picks`. A row is handed over only when its
    // table is certain: its page is reached from the table's root through
    // pages that could be read, or its page lost its parent and no other
    // table that might have lost pages could hold rows of its shape.
    PageSalvageReport run(const Visitor<DictEntry>& entries, const Visitor<Pick>& picks);

private:
    QString path_;
    QByteArray password_;
};

} // namespace store
