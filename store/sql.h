// Every SQL text the program sends to the dictionary, in one place.
// Values are always bound parameters (?), never spliced into the text.
#pragma once

namespace store::sql {

// Look-ups.
inline constexpr char queryByTotalStrokes[] = "select * from tong_net where tnet=?";
inline constexpr char queryRadicalsByStrokes[] = "select * from bo_thu where net=?";
inline constexpr char queryByRadicalAndExtraStrokes[] =
    "select * from bo_han where (bo=?)and (them=?) ";
inline constexpr char queryReadingsOfHan[] = "select * from dict where han = ?order by viet";
inline constexpr char queryHanOfReading[] = "select * from dict where viet = ?order by han";
inline constexpr char queryEditorHanOfReading[] =
    "select han from dict where viet=? order by han asc";
// Every entry at once with its weight and mark, for the ranked look-up index.
// A dictionary made before weights existed has no such tables: every weight is 0.
inline constexpr char hasRankingTables[] = "select count(*) from sqlite_master where type='table' "
                                           "and name in ('weights','marks')";
// Read table by table and joined in memory (weights and marks come in
// (reading, character) order, entries as added): a join through the primary
// keys, or entries sorted by pair, take several times as long.
inline constexpr char queryWeights[] = "select viet, han, weight from weights order by viet, han";
inline constexpr char queryMarks[] = "select viet, han, kind from marks order by viet, han";
// The Vietnamese glosses, when the file has them.
inline constexpr char hasGlosses[] =
    "select count(*) from sqlite_master where type='table' and name='glosses'";
inline constexpr char queryGlosses[] = "select viet, han, gloss from glosses order by viet, han";

// Changes made by the editor.
inline constexpr char insertEntry[] = "insert into dict ([viet],[han],[nghia]) values(?,?,?)";
inline constexpr char deleteEntry[] = "delete  from dict where viet=?and han = ?";

// Opening: the four tables must be there, so that an empty or foreign file is refused.
inline constexpr char countTables[] = "select count(*) from sqlite_master where type='table' and "
                                      "name in ('dict','tong_net','bo_thu','bo_han')";
// Every page read is decrypted and checked: keep the whole dictionary (a few
// megabytes) decrypted in memory once read.
inline constexpr char cacheWholeFile[] = "PRAGMA cache_size=-32768;";
// Whether any other process holds the file: the program takes a write lock
// once at start, which fails while another program or a tool holds a lock.
inline constexpr char lockExclusive[] = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;";
// The program keeps a shared lock on the file while it runs: other readers
// (the console tools) read beside it, and no other process can write.
inline constexpr char lockShared[] =
    "PRAGMA locking_mode=EXCLUSIVE; select count(*) from sqlite_master;";
// After the program's own change its lock is a write lock, which would keep
// the readers out too: the lock is given up and the shared one taken again.
inline constexpr char lockSharedAgain[] =
    "PRAGMA locking_mode=NORMAL; select count(*) from sqlite_master;"
    "PRAGMA locking_mode=EXCLUSIVE; select count(*) from sqlite_master;";
// Whether the file has the table of the user's choices (a file opened
// read-only cannot be given one).
inline constexpr char hasPicksTable[] =
    "select count(*) from sqlite_master where type='table' and name='picks'";

// Whether another process holds the file (the program's shared lock, or a
// tool reading or writing): the lock a writer needs to finish is taken and
// given back at once.
inline constexpr char probeWriteLock[] = "BEGIN EXCLUSIVE; ROLLBACK;";

// Checking the file: one row "ok" for a sound file, else one row a problem
// (the first ten).
inline constexpr char integrityCheck[] = "PRAGMA integrity_check(10);";
inline constexpr char quickCheck[] = "PRAGMA quick_check(10);";
// Reading a damaged file row by row: each read starts after the last row
// read (or after a damaged part), so that one bad page costs only its rows.
inline constexpr char salvageEntries[] =
    "select rowid, viet, han, nghia from dict where rowid > ? order by rowid";
inline constexpr char salvagePicks[] =
    "select rowid, viet, han, count from picks where rowid > ? order by rowid";

// Creating a dictionary (the dictionary tool and the tests).
inline constexpr char createSchema[] =
    "create table dict (viet text not null, han text not null, nghia text not null);"
    "create table tong_net (tnet text not null, han text not null, uni text not null,"
    " bo text not null);"
    "create table bo_thu (net text not null, bo text not null, uni text not null);"
    "create table bo_han (bo text not null, them text not null, han text not null,"
    " uni text not null);"
    // How common each reading of a character is (higher first), and whether it
    // is a Sino-Vietnamese ('sv') or a Nôm ('nom') reading.
    "create table weights (viet text not null, han text not null, weight integer not null,"
    " primary key (viet, han)) without rowid;"
    "create table marks (viet text not null, han text not null, kind text not null,"
    " primary key (viet, han)) without rowid;"
    // Vietnamese glosses written for the characters people write, per reading:
    // a table of their own, so that `dict` stays as it was and an upgrade
    // never takes a glossed row for one of the user's own entries.
    "create table glosses (viet text not null, han text not null, gloss text not null,"
    " primary key (viet, han)) without rowid;"
    // 2: the weights and marks tables are there; 3: the glosses too.
    "PRAGMA user_version=3;";
inline constexpr char createIndexes[] = "create index dict_viet on dict (viet, han);"
                                        "create index dict_han on dict (han);"
                                        "create index tong_net_tnet on tong_net (tnet);"
                                        "create index bo_thu_net on bo_thu (net);"
                                        "create index bo_han_bo_them on bo_han (bo, them);";
inline constexpr char insertStrokeRow[] =
    "insert into tong_net (tnet, han, uni, bo) values (?,?,?,?)";
inline constexpr char insertRadicalRow[] = "insert into bo_thu (net, bo, uni) values (?,?,?)";
inline constexpr char insertRadicalCharRow[] =
    "insert into bo_han (bo, them, han, uni) values (?,?,?,?)";
inline constexpr char insertWeight[] = "insert into weights (viet, han, weight) values (?,?,?)";
inline constexpr char insertMark[] = "insert into marks (viet, han, kind) values (?,?,?)";
inline constexpr char insertGloss[] = "insert into glosses (viet, han, gloss) values (?,?,?)";
// Which build of the data a file holds (a token given when it is made) and
// how often what the look-up reads (entries, weights, marks, glosses) changed
// since, whoever changed it: a compiled look-up index made from the file fits
// it while both agree. 4: the file has it.
inline constexpr char createContentStamp[] =
    "create table content_stamp (token text not null, changes integer not null);";
inline constexpr char insertContentStamp[] =
    "insert into content_stamp (token, changes) values (?, 0)";
inline constexpr char createContentTriggers[] =
    "create trigger dict_insert after insert on dict"
    " begin update content_stamp set changes = changes + 1; end;"
    "create trigger dict_update after update on dict"
    " begin update content_stamp set changes = changes + 1; end;"
    "create trigger dict_delete after delete on dict"
    " begin update content_stamp set changes = changes + 1; end;"
    "create trigger weights_insert after insert on weights"
    " begin update content_stamp set changes = changes + 1; end;"
    "create trigger weights_update after update on weights"
    " begin update content_stamp set changes = changes + 1; end;"
    "create trigger weights_delete after delete on weights"
    " begin update content_stamp set changes = changes + 1; end;"
    "create trigger marks_insert after insert on marks"
    " begin update content_stamp set changes = changes + 1; end;"
    "create trigger marks_update after update on marks"
    " begin update content_stamp set changes = changes + 1; end;"
    "create trigger marks_delete after delete on marks"
    " begin update content_stamp set changes = changes + 1; end;"
    "create trigger glosses_insert after insert on glosses"
    " begin update content_stamp set changes = changes + 1; end;"
    "create trigger glosses_update after update on glosses"
    " begin update content_stamp set changes = changes + 1; end;"
    "create trigger glosses_delete after delete on glosses"
    " begin update content_stamp set changes = changes + 1; end;"
    "PRAGMA user_version=4;";
// Which entries are the user's own (a reading and character the bundled data
// did not have) and which bundled ones the user deleted, kept by the file
// itself whoever changes `dict`: an entry added where the pair had none is
// the user's, unless it brings back a deleted bundled one; a pair emptied is
// either forgotten as the user's or recorded as deleted. 5: the file has it.
inline constexpr char createUserLayer[] =
    "create table own_entries (viet text not null, han text not null,"
    " primary key (viet, han)) without rowid;"
    "create table deleted_entries (viet text not null, han text not null,"
    " primary key (viet, han)) without rowid;"
    "create trigger dict_own_insert after insert on dict begin"
    " insert or ignore into own_entries (viet, han) select new.viet, new.han"
    "  where not exists (select 1 from dict where viet = new.viet and han = new.han"
    "   and rowid <> new.rowid)"
    "  and not exists (select 1 from deleted_entries where viet = new.viet and han = new.han);"
    " delete from deleted_entries where viet = new.viet and han = new.han;"
    " end;"
    "create trigger dict_own_delete after delete on dict"
    " when not exists (select 1 from dict where viet = old.viet and han = old.han) begin"
    " insert or ignore into deleted_entries (viet, han) select old.viet, old.han"
    "  where not exists (select 1 from own_entries where viet = old.viet and han = old.han);"
    " delete from own_entries where viet = old.viet and han = old.han;"
    " end;"
    "PRAGMA user_version=5;";
inline constexpr char hasUserLayer[] =
    "select count(*) from sqlite_master where type='table' and name='deleted_entries'";
inline constexpr char queryOwnEntries[] = "select viet, han from own_entries order by viet, han";
inline constexpr char queryDeletedEntries[] =
    "select viet, han from deleted_entries order by viet, han";
inline constexpr char deleteEntryPair[] = "delete from dict where viet = ? and han = ?";
inline constexpr char hasContentStamp[] =
    "select count(*) from sqlite_master where type='table' and name='content_stamp'";
inline constexpr char queryContentStamp[] = "select token, changes from content_stamp limit 1";
inline constexpr char entryExists[] =
    "select 1 from dict where viet=? and han=? and nghia=? limit 1";
inline constexpr char selectAllEntries[] = "select viet, han, nghia from dict order by rowid";

// What the user chose: kept in the user's own dictionary file, made on the
// first open of a file that has no such table yet.
inline constexpr char createPicks[] =
    "create table if not exists picks (viet text not null, han text not null,"
    " count integer not null, primary key (viet, han))";
// When each reading was last picked, and which character (seconds since
// 1970): the character picked last comes first.
inline constexpr char createLastPicks[] =
    "create table if not exists last_picks (viet text not null primary key,"
    " han text not null, at integer not null) without rowid";
inline constexpr char hasLastPicks[] =
    "select count(*) from sqlite_master where type='table' and name='last_picks'";
inline constexpr char queryPicks[] = "select viet, han, count from picks";
inline constexpr char queryPicksWithTimes[] =
    "select p.viet, p.han, p.count, coalesce(l.at, 0) from picks p"
    " left join last_picks l on l.viet = p.viet and l.han = p.han";
inline constexpr char saveLastPick[] =
    "insert or replace into last_picks (viet, han, at) values (?,?,?)";
inline constexpr char deleteLastPick[] = "delete from last_picks where viet=? and han=?";
inline constexpr char deleteAllLastPicks[] = "delete from last_picks";
inline constexpr char queryLastPicks[] = "select viet, han, at from last_picks";
inline constexpr char savePick[] = "insert or replace into picks (viet, han, count) values (?,?,?)";
inline constexpr char deletePick[] = "delete from picks where viet=? and han=?";
inline constexpr char deleteAllPicks[] = "delete from picks";

// Bringing an older user's copy up to date (store/dictionaryupgrade.cpp).
// The format of a dictionary file: 0 before weights and marks, 2 with them.
inline constexpr char upgradeUserVersion[] = "PRAGMA user_version;";
// Keeps every other connection out of the old copy while it is replaced.
inline constexpr char upgradeBeginExclusive[] = "BEGIN EXCLUSIVE;";
inline constexpr char upgradeBegin[] = "BEGIN;";
inline constexpr char upgradeCommit[] = "COMMIT;";
inline constexpr char upgradeHasTable[] =
    "select count(*) from sqlite_master where type='table' and name=?";
// Reads every page of the new file once before it replaces the old copy:
// one row "ok" for a sound file.
inline constexpr char upgradeQuickCheck[] = "PRAGMA quick_check;";

// The page-by-page salvage (store/pagesalvage.cpp) sends no SQL: it reads the
// file's pages itself. Its tests ask SQLite where a table's b-tree begins, to
// damage that page ...
inline constexpr char pageSalvageTestRootPage[] =
    "select rootpage from sqlite_master where type='table' and name=?";
// ... and how many pages are on the free list, to be sure a test file has some.
inline constexpr char pageSalvageTestFreePages[] = "PRAGMA freelist_count;";

} // namespace store::sql
