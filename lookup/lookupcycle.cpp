#include "lookup/lookupcycle.h"

LookupCycle::LookupCycle(CandidateList& list, Query query)
    : list_(list), query_(std::move(query)) {}

void LookupCycle::run(const QString& text) {
    inputText_ = text;
    reload();
}

void LookupCycle::reload() {
    list_.beginLoad();
    const store::QueryStatus status = query_(inputText_, list_);
    list_.finishLoad(status == store::QueryStatus::Done);
}
