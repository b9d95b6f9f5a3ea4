// Where the program finds its dictionary: beside itself, or the user's copy of
// the installed dictionary, made once when it is first opened and not replaced
// by a bundled dictionary of the same format (test_dictionaryupgrade.cpp).
#include "secrets/builtinpassword.h"
#include "store/dictionarydb.h"
#include "store/dictionarylocation.h"
#include "tests/common/testdictionary.h"
#include "tests/packaging/installedlayout.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using store::DictEntry;
using store::DictionaryDb;
using store::DictionaryLocation;
using Outcome = store::UpgradeResult::Outcome;

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvironmentGuard {
public:
    // Reads whether the variable was set, and its old value, before overwriting it, so the
    // destructor can tell an unset variable from one set to an empty value. qgetenv alone gives an
    // empty array for both.
    EnvironmentGuard(const char* name, const QByteArray& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    // Runs when the test slot returns, including the early return of a failed QVERIFY or QCOMPARE,
    // so a failing test cannot leave its variable to the tests after it.
    ~EnvironmentGuard() {
        if (wasSet_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    // Copying is forbidden so that each guard restores its variable exactly once.
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    // Holds the caller's pointer, not a copy of the name: the string must outlive the guard, as
    // the literals passed in this file do.
    const char* name_;
    bool wasSet_;
    QByteArray old_;
};

// Opens the file with the built-in password and collects the han of each entry for the reading. A
// file that does not open gives an empty list, the same as a file without the reading, so a
// comparison against an expected list then fails instead of stopping the run.
QStringList hanOfReading(const QString& path, const QString& reading) {
    DictionaryDb db(path, secrets::BuiltinPassword::value());
    QStringList found;
    if (db.openDictionary().ok)
        db.queryHanOfReading(reading, [&](const DictEntry& e) { found << e.han; });
    return found;
}

// The meaning is the same for every entry made here. The tests tell releases apart only by reading
// and character.
TestDictionaryContent oneEntry(const QString& reading, const QString& character) {
    TestDictionaryContent content;
    content.entries.push_back({reading, character, QStringLiteral("meaning")});
    return content;
}

QByteArray builtin() {
    return secrets::BuiltinPassword::value();
}

// The layout with two releases of the bundled dictionary, both of today's format.
struct Installed : InstalledLayout {
    // The two releases hold different single entries, nam/南 and bắc/北. A lookup of one reading
    // therefore shows which release a file was copied from.
    TestDictionary release{oneEntry(QStringLiteral("nam"), QStringLiteral("南"))};
    TestDictionary nextRelease{oneEntry(QStringLiteral("bắc"), QStringLiteral("北"))};

    bool install(const TestDictionary& dictionary) const {
        return InstalledLayout::install(dictionary.path());
    }
    // Resolves and makes the user's copy, as the program does before opening.
    DictionaryLocation resolveForUse() const {
        // resolve alone creates nothing (see resolvingCopiesNothing). The copy only exists after
        // prepareUserCopy. The outcome is dropped here, so tests that check it call
        // prepareUserCopy themselves.
        DictionaryLocation location = resolve();
        location.prepareUserCopy(builtin(), builtin());
        return location;
    }
};

} // namespace

class TestDictionaryLocation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The user's copy being made is news for a person, not for this test.
        QLoggingCategory::setFilterRules(QStringLiteral("pelinart.store.location.info=false"));
    }

    // Runs before each test slot, so every slot starts with neither variable set. A slot that
    // needs one sets it through an EnvironmentGuard.
    void init() {
        // The developer's own settings must not leak into the rule under test.
        qunsetenv("PELINART_DICTIONARY");
        qunsetenv("PELINART_PASSWORD");
    }

    void dictionaryBesideProgramIsUsed() {
        Installed installed;
        QVERIFY(installed.release.ok() && installed.install(installed.release));
        // The file beside the program is a copy of nextRelease, so its content differs from the
        // installed bundled dictionary. It is still the one taken, with its path unchanged.
        const QString beside = installed.programDir() + QStringLiteral("/zor.dat");
        QVERIFY(QFile::copy(installed.nextRelease.path(), beside));

        const DictionaryLocation location = installed.resolve();
        QCOMPARE(location.path, beside);
        QCOMPARE(location.source, DictionaryLocation::Source::ProgramFolder);
        // prepareUserCopy is called on a non-const copy because it may change the location it is
        // called on: noUserCopy sees problem set, and the refused-folder test sees path emptied.
        DictionaryLocation prepared = location;
        QCOMPARE(prepared.prepareUserCopy(builtin(), builtin()).outcome, Outcome::NothingToDo);
        // NothingToDo here also means no data folder is created for a dictionary that is used in
        // place.
        QVERIFY(!QFileInfo::exists(installed.dataDir()));
    }

    // Finding the path (for --help, or before a wrong argument is refused)
    // makes nothing: only opening the dictionary for use does.
    void resolvingCopiesNothing() {
        Installed installed;
        QVERIFY(installed.install(installed.release));

        const DictionaryLocation location = installed.resolve();
        QCOMPARE(location.path, installed.userCopy());
        QCOMPARE(location.source, DictionaryLocation::Source::UserFolder);
        QCOMPARE(location.bundled, installed.bundled());
        QVERIFY(location.problem.isEmpty());
        QVERIFY(!QFileInfo::exists(installed.dataDir()));
    }

    void firstStartCopiesBundledOnce() {
        Installed installed;
        QVERIFY(installed.release.ok() && installed.nextRelease.ok());
        QVERIFY(installed.install(installed.release));

        DictionaryLocation first = installed.resolve();
        QCOMPARE(first.prepareUserCopy(builtin(), builtin()).outcome, Outcome::Copied);
        QCOMPARE(first.path, installed.userCopy());
        QCOMPARE(first.source, DictionaryLocation::Source::UserFolder);
        QVERIFY2(first.problem.isEmpty(), qPrintable(first.problem));
        QCOMPARE(fileHash(first.path), fileHash(installed.bundled()));
        // Exactly one file is in the data folder after the copy, so no temporary file from the
        // copy is left beside it.
        QCOMPARE(QDir(installed.dataDir()).entryList(QDir::Files),
                 QStringList{QStringLiteral("zor.dat")});
        QCOMPARE(hanOfReading(first.path, QStringLiteral("nam")),
                 QStringList{QStringLiteral("南")});

        // An upgrade brings another bundled dictionary: the user's stays.
        QVERIFY(installed.install(installed.nextRelease));
        // The bundled dictionary now holds nextRelease, yet the hash is unchanged and the outcome
        // is NothingToDo. A bundled dictionary of the same format with different content does not
        // replace the copy.
        const QByteArray before = fileHash(installed.userCopy());
        DictionaryLocation second = installed.resolve();
        QCOMPARE(second.prepareUserCopy(builtin(), builtin()).outcome, Outcome::NothingToDo);
        QCOMPARE(second.path, installed.userCopy());
        QVERIFY(second.problem.isEmpty());
        QCOMPARE(fileHash(installed.userCopy()), before);
    }

    void existingUserCopyIsNeverReplaced() {
        Installed installed;
        QVERIFY(installed.install(installed.release));
        QVERIFY(QDir().mkpath(installed.dataDir()));
        // The user's copy is placed by hand from nextRelease before the first prepare. The
        // unchanged hash and the bắc lookup then show it was not overwritten by the bundled nam
        // release.
        QVERIFY(QFile::copy(installed.nextRelease.path(), installed.userCopy()));
        const QByteArray own = fileHash(installed.userCopy());

        const DictionaryLocation location = installed.resolveForUse();
        QCOMPARE(location.path, installed.userCopy());
        QCOMPARE(fileHash(installed.userCopy()), own);
        QCOMPARE(hanOfReading(location.path, QStringLiteral("bắc")),
                 QStringList{QStringLiteral("北")});
    }

    void halfCopyFromCrashIsNotTaken() {
        Installed installed;
        QVERIFY(installed.install(installed.release));
        QVERIFY(QDir().mkpath(installed.dataDir()));
        // A leftover named like an interrupted copy, holding only the start of an SQLite header.
        // The copy made afterwards must equal the bundled file with no problem reported, so the
        // leftover is not taken for the user's copy.
        QFile half(installed.userCopy() + QStringLiteral(".part-1"));
        QVERIFY(half.open(QIODevice::WriteOnly));
        half.write("SQLite format 3");
        half.close();

        const DictionaryLocation location = installed.resolveForUse();
        QVERIFY(location.problem.isEmpty());
        QCOMPARE(fileHash(location.path), fileHash(installed.bundled()));
    }

    void editSurvivesReopenAndUpgrade() {
        Installed installed;
        QVERIFY(installed.install(installed.release));
        const DictEntry added{QStringLiteral("chữ"), QStringLiteral("𡨸"),
                              QStringLiteral("a written character")};
        {
            // The inner block closes this DictionaryDb before the copy is resolved and prepared
            // again.
            DictionaryDb db(installed.resolveForUse().path, secrets::BuiltinPassword::value());
            QVERIFY(db.openDictionary().ok);
            QVERIFY(db.insertEntry(added).ok);
        }
        QCOMPARE(hanOfReading(installed.resolveForUse().path, added.viet), QStringList{added.han});

        // The entry added by hand survives the reopen and the install of nextRelease. nam/南 from
        // the first release is still found afterwards, so the copy was not swapped for
        // nextRelease's content.
        QVERIFY(installed.install(installed.nextRelease));
        const DictionaryLocation afterUpgrade = installed.resolveForUse();
        QCOMPARE(hanOfReading(afterUpgrade.path, added.viet), QStringList{added.han});
        QCOMPARE(hanOfReading(afterUpgrade.path, QStringLiteral("nam")),
                 QStringList{QStringLiteral("南")});
    }

    void environmentOverridesPath() {
        Installed installed;
        QVERIFY(installed.install(installed.release));
        // The chosen file does not exist, and the last check requires prepareUserCopy not to
        // create it, nor the data folder.
        const QString chosen = installed.root.filePath(QStringLiteral("elsewhere.dat"));
        const EnvironmentGuard path("PELINART_DICTIONARY", QFile::encodeName(chosen));

        DictionaryLocation location = installed.resolve();
        QCOMPARE(location.path, chosen);
        QCOMPARE(location.source, DictionaryLocation::Source::Environment);
        QCOMPARE(location.prepareUserCopy(builtin(), builtin()).outcome, Outcome::NothingToDo);
        QVERIFY(!QFileInfo::exists(installed.dataDir()));
        QVERIFY(!QFileInfo::exists(chosen));
    }

    // Without a user's copy the program still starts; opening the dictionary
    // then fails as for any missing file, and nothing half-made is left.
    void noUserCopy_data() {
        // First row: nothing installed, but the data folder could be made. Second row: the bundled
        // dictionary is installed, but its folder cannot be made. Both must end in CopyFailed.
        QTest::addColumn<bool>("bundledInstalled");
        QTest::addColumn<bool>("dataFolderBlocked");
        QTest::newRow("no bundled dictionary") << false << false;
        QTest::newRow("data folder cannot be made") << true << true;
    }
    void noUserCopy() {
        QFETCH(bool, bundledInstalled);
        QFETCH(bool, dataFolderBlocked);
        Installed installed;
        // The program folder is made explicitly because the first row installs nothing.
        QVERIFY(QDir().mkpath(installed.programDir()));
        if (bundledInstalled)
            QVERIFY(installed.install(installed.release));
        if (dataFolderBlocked) {
            // A file where the folder should be: even root cannot make it.
            const QString parent = QFileInfo(installed.dataDir()).path();
            QVERIFY(QDir().mkpath(QFileInfo(parent).path()));
            QFile blocker(parent);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }

        DictionaryLocation location = installed.resolve();
        // resolve reports no problem even though the copy cannot be made. The problem only appears
        // once prepareUserCopy has tried.
        QVERIFY(location.problem.isEmpty());
        // Must precede the call that logs. QtTest also reports an expected message that never
        // comes, so this checks that the warning is given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot make the user's copy"));
        const store::UpgradeResult prepared = location.prepareUserCopy(builtin(), builtin());
        QCOMPARE(prepared.outcome, Outcome::CopyFailed);
        QVERIFY(prepared.failed() && !prepared.message.isEmpty());
        // Unlike a refused folder, the path is kept here while problem is set. The open that
        // follows then fails as for any missing file.
        QCOMPARE(location.path, installed.userCopy());
        QVERIFY(!location.problem.isEmpty());
        QVERIFY(!QFileInfo::exists(location.path));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open the dictionary"));
        DictionaryDb db(location.path, secrets::BuiltinPassword::value());
        QVERIFY(!db.openDictionary().ok);
        // Checked again after the failed open: that open must not create an empty file at the
        // path.
        QVERIFY(!QFileInfo::exists(location.path));
    }

    // A data folder in a shared place (XDG_DATA_HOME in a sticky folder):
    // another user may have made it, with a copy of the dictionary in it, to
    // read what the user imports. Such a folder, or one others may write in,
    // or a file of another user's, is never used.
    void aFolderThatIsNotTheUsersIsRefused_data() {
        // Rows starting with "file" expect the message to name the file; the others expect it to
        // name the folder.
        QTest::addColumn<QString>("what");
        QTest::newRow("folder of another user") << "folder owner";
        QTest::newRow("folder others may write in") << "folder mode";
        QTest::newRow("file of another user") << "file owner";
    }
    void aFolderThatIsNotTheUsersIsRefused() {
        QFETCH(QString, what);
        Installed installed;
        QVERIFY(installed.install(installed.release));
        const QString folder = installed.dataDir();
        const QString file = installed.userCopy();
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(installed.release.path(), file));
        const QByteArray nativeFolder = QFile::encodeName(folder);
        const QByteArray nativeFile = QFile::encodeName(file);
        // Picks one of two fixed ids, whichever differs from the test's effective uid, so the
        // chown always hands the entry to someone else.
        const uid_t other = ::geteuid() == 65534 ? 65533 : 65534;
        if (what == "folder owner" || what == "file owner") {
            // Another user, as root makes one; without root, this cannot be set up.
            if (::lchown(what == "file owner" ? nativeFile : nativeFolder, other, other) != 0)
                QSKIP("giving a file to another user needs root");
        } else {
            // Makes the folder writable by group and others while the user still owns it.
            QCOMPARE(::chmod(nativeFolder, 0777), 0);
        }
        // The hash is taken after setup. Comparing it afterwards shows the refused file was
        // neither written nor replaced.
        const QByteArray before = fileHash(file);

        DictionaryLocation location = installed.resolve();
        QCOMPARE(location.path, file);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dictionary is not used"));
        const store::UpgradeResult prepared = location.prepareUserCopy(builtin(), builtin());
        QCOMPARE(prepared.outcome, Outcome::CopyFailed);
        QVERIFY(prepared.failed());
        QVERIFY2(prepared.message.contains(what.startsWith("file") ? file : folder),
                 qPrintable(prepared.message));
        QVERIFY(location.path.isEmpty()); // nothing is opened there
        QCOMPARE(fileHash(file), before);
    }

    // The folder made is the user's alone, and so is the copy.
    void folderAndCopyAreTheUsersAlone() {
        Installed installed;
        QVERIFY(installed.install(installed.release));
        DictionaryLocation location = installed.resolve();
        QCOMPARE(location.prepareUserCopy(builtin(), builtin()).outcome, Outcome::Copied);
        // The mask 07777 keeps the permission bits plus setuid, setgid and sticky, so any extra
        // bit fails the comparison. 0700 and 0600 leave access to the owner only.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(installed.dataDir()).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 0700);
        QCOMPARE(::stat(QFile::encodeName(location.path).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 07777), 0600);
    }

    void userDataFolderFollowsXdgDataHome() {
        Installed installed;
        QVERIFY(installed.install(installed.release));
        // This folder is not created beforehand. Copied below therefore shows that prepareUserCopy
        // creates it.
        const QString dataHome = installed.root.filePath(QStringLiteral("xdg"));
        const EnvironmentGuard xdg("XDG_DATA_HOME", QFile::encodeName(dataHome));

        // userDataDir follows the XDG_DATA_HOME set by the guard, with the program's folder name
        // added.
        QCOMPARE(DictionaryLocation::userDataDir(), dataHome + QStringLiteral("/pelinart"));
        // Here resolve is called directly with the program folder. The user's copy is still placed
        // under the XDG folder, not beside the program.
        DictionaryLocation location = DictionaryLocation::resolve(installed.programDir());
        QCOMPARE(location.path, dataHome + QStringLiteral("/pelinart/zor.dat"));
        QCOMPARE(location.prepareUserCopy(builtin(), builtin()).outcome, Outcome::Copied);
        QCOMPARE(fileHash(location.path), fileHash(installed.bundled()));
    }
};

// Provides main with a QCoreApplication and no GUI, then runs every private slot of the class.
QTEST_GUILESS_MAIN(TestDictionaryLocation)
#include "test_dictionarylocation.moc"
