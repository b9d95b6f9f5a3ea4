// The session's services a look-up window's behaviour works with: passed as
// one bundle, so that the behaviour can be tested with stand-ins.
#pragma once

class DocumentSender;
class Ranking;
class HandOver;
class Navigator;
class Options;
namespace store {
class DictionaryStore;
}

struct LookupServices {
    store::DictionaryStore& store;
    Navigator& navigator;
    HandOver& handOver;
    const Options& options;
    DocumentSender& sender;
    Ranking& ranking;
};
