// The cycle every change of a look-up window's input box runs: remember the
// text, empty the list, run the window's query on it and show
// its first page. No debouncing: every change runs a query.
#pragma once

#include "lookup/candidatelist.h"
#include "store/dictionarystore.h"

#include <functional>

class LookupCycle {
public:
    // Fills the list with the rows found for a text (the queries trim it where they should).
    using Query = std::function<store::QueryStatus(const QString& text, CandidateList& list)>;

    LookupCycle(CandidateList& list, Query query);

    void run(const QString& text);
    // Runs the query again on the last text (the rows are replaced).
    void reload();
    const QString& inputText() const { return inputText_; }

private:
    CandidateList& list_;
    Query query_;
    QString inputText_;
};
