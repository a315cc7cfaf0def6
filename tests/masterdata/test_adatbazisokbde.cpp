#include "archive.h"
#include "databaselistmodel.h"
#include "dblist.h"
#include "engine.h"
#include "inibytes.h"
#include "modaldialogs.h"
#include "passwordprompts.h"
#include "passwordrole.h"
#include "scriptedfiledialogs.h"
#include "scriptedmessages.h"
#include "serveraddress.h"
#include "session.h"
#include "testserver.h"
#include "tfrm_adatbazisokbde.h"
#include "tfrm_adatbazisokbde_szerkeszt.h"
#include "util.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

const QString RightPassword = QStringLiteral("<the role's password>");

// What the entry form shows after OK: still open (refused), and the texts of its fields.
struct AfterOk
{
    bool open = false;
    QStringList fields;
};

QStringList FieldTexts(const Tfrm_AdatbazisokBDE_Szerkeszt *form)
{
    QStringList texts;
    for (const char *name : {"adatbazis_nev", "utvonal", "edKiszolgalo", "edPort", "edAdatbazis", "edFelhasznalo"})
        texts.append(form->findChild<QLineEdit *>(name)->text());
    return texts;
}

// Runs `fill` on the entry form once it is open (modal), then presses its OK or Mégsem.
void OnEntryForm(std::function<void(Tfrm_AdatbazisokBDE_Szerkeszt *)> fill, bool ok = true, int tries = 200)
{
    QTimer::singleShot(10, [fill, ok, tries] {
        auto *form = qobject_cast<Tfrm_AdatbazisokBDE_Szerkeszt *>(QApplication::activeModalWidget());
        if (!form) {
            if (tries > 0)
                OnEntryForm(fill, ok, tries - 1);
            else
                QFAIL("the entry form did not open");
            return;
        }
        fill(form);
        QTest::mouseClick(form->findChild<QPushButton *>(ok ? "btnOK" : "btnMegsem"), Qt::LeftButton);
        if (form->isVisible()) // refused: give up so the test goes on
            form->reject();
    });
}

// A key on the grid of the active editor (a closed modal form leaves no window active on this platform).
void Press(Tfrm_AdatbazisokBDE *form, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form->grid(), key, modifiers);
}

// Fills the open entry form (fields: the folder; or server, port, database, user when server), presses OK and
// tells what it showed then; a form that stayed open is cancelled.
void OnEntryFormOk(const QString &name, bool server, const QStringList &fields, AfterOk *after, int tries = 200)
{
    QTimer::singleShot(10, [=] {
        auto *form = qobject_cast<Tfrm_AdatbazisokBDE_Szerkeszt *>(QApplication::activeModalWidget());
        if (!form) {
            if (tries > 0)
                OnEntryFormOk(name, server, fields, after, tries - 1);
            else
                QFAIL("the entry form did not open");
            return;
        }
        form->findChild<QRadioButton *>(server ? "rbKiszolgalo" : "rbMappa")->click();
        form->findChild<QLineEdit *>("adatbazis_nev")->setText(name);
        const QStringList edits =
            server ? QStringList{"edKiszolgalo", "edPort", "edAdatbazis", "edFelhasznalo"} : QStringList{"utvonal"};
        for (int i = 0; i < edits.size(); ++i)
            form->findChild<QLineEdit *>(edits.at(i))->setText(fields.value(i));
        QTest::mouseClick(form->findChild<QPushButton *>("btnOK"), Qt::LeftButton);
        after->open = form->isVisible();
        after->fields = FieldTexts(form);
        if (form->isVisible())
            form->reject();
    });
}

void Type(Tfrm_AdatbazisokBDE_Szerkeszt *form, const QString &name, const QString &folder)
{
    auto *nameEdit = form->findChild<QLineEdit *>("adatbazis_nev");
    auto *folderEdit = form->findChild<QLineEdit *>("utvonal");
    nameEdit->clear();
    QTest::keyClicks(nameEdit, name);
    folderEdit->clear();
    QTest::keyClicks(folderEdit, folder);
}

} // namespace

class TestAdatbazisok : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loadsSortedRenumbersOnClose();
    void closingWithoutAChangeKeepsTheFile();
    void resortByPathThenCloseSavesPathOrder();
    void newAndEditGoToTheirSortedPlace();
    void deletingEveryRowLeavesNoKey();
    void moreThan25RowsAreWrittenBeyond25();
    void entryFormBrowsesAndRefusesSemicolon();
    void rowActionsUseTheRowsFolder();
    void restoredDatabaseJoinsTheRows();
    void entryFormWritesFolderOrServer_data();
    void entryFormWritesFolderOrServer();
    void serverEntryOpensOnItsServer();
    void testOfAServerEntry_data();
    void testOfAServerEntry();

private:
    void write(const QStringList &keysAndValues);
    QStringList savedEntries() const;
    Tfrm_AdatbazisokBDE *open();
    QStringList shownNames() const;

    QTemporaryDir m_dir;
    QString m_root;
    Session m_session;
    ScriptedMessages m_messages;
    ScriptedFileDialogs m_dialogs;
    std::unique_ptr<Tfrm_AdatbazisokBDE> m_form;
};

void TestAdatbazisok::initTestCase()
{
    // The user's own password file and variable are no part of the test.
    qputenv("PGPASSFILE", m_dir.filePath("nincs.pgpass").toLocal8Bit());
    qunsetenv("PGPASSWORD");
}

void TestAdatbazisok::init()
{
    static int n = 0;
    m_root = m_dir.filePath(QString::number(++n));
    QDir().mkpath(m_root + "/prog");
    InitStartupValues(m_root + "/prog", m_root + "/common");
    m_form.reset();
    m_messages = ScriptedMessages();
    m_dialogs = ScriptedFileDialogs();
    m_session = Session(); // a new run: no archive folder chosen yet
    m_session.iniPath = IniPath();
}

void TestAdatbazisok::write(const QStringList &keysAndValues)
{
    for (int i = 0; i + 1 < keysAndValues.size(); i += 2)
        m_session.ini.writeString("Adatbazis", keysAndValues.at(i), keysAndValues.at(i + 1));
}

QStringList TestAdatbazisok::savedEntries() const
{
    IniFile ini;
    if (!ini.load(m_session.iniPath))
        return {"unreadable"};
    QStringList result;
    for (const QString &key : ini.sectionKeys("Adatbazis"))
        result.append(key + "=" + ini.readString("Adatbazis", key));
    return result;
}

Tfrm_AdatbazisokBDE *TestAdatbazisok::open()
{
    m_form = std::make_unique<Tfrm_AdatbazisokBDE>(m_session, m_messages, m_dialogs);
    m_form->show();
    return m_form.get();
}

QStringList TestAdatbazisok::shownNames() const
{
    QStringList names;
    const QAbstractItemModel *model = m_form->grid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, 0).data().toString());
    return names;
}

void TestAdatbazisok::loadsSortedRenumbersOnClose()
{
    write({"ConStr1", "Éles;/srv/eles;", "ConStr3", "alap;/srv/alap;", "ConStr4", "Bank;/srv/bank;"});
    Tfrm_AdatbazisokBDE *form = open();
    QCOMPARE(form->windowTitle(), QStringLiteral("Adatbázisok"));
    QCOMPARE(shownNames(), (QStringList{"alap", "Bank", "Éles"})); // Hungarian order, case ignored
    QCOMPARE(form->listModel()->row(2).position, 0);
    QCOMPARE(form->currentRow(), 0);
    QCOMPARE(form->recordPositionLabel()->text(), QStringLiteral("3: 1"));
    QTableView *grid = form->grid();
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("elérési útvonal"));
    QCOMPARE(grid->columnWidth(0), int((grid->width() - 40) * 0.23));
    QCOMPARE(grid->columnWidth(1), int((grid->width() - 40) * 0.77));

    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    QCOMPARE(savedEntries(),
             (QStringList{"ConStr1=alap;/srv/alap;", "ConStr2=Bank;/srv/bank;", "ConStr3=Éles;/srv/eles;"}));
}

void TestAdatbazisok::closingWithoutAChangeKeepsTheFile()
{
    const QByteArray stored = "[Adatbazis]\r\nConStr1=1. Teszt adatb\xE1zis;/srv/teszt;\r\n"
                              "ConStr2=2. \xC9les adatb\xE1zis;/srv/eles;\r\nConStr26=R\xE9gi 26;/srv/r26;\r\n"
                              "ConStr30=R\xE9gi 30;/srv/r30;\r\n";
    QDir().mkpath(QFileInfo(m_session.iniPath).absolutePath());
    QVERIFY(WriteBytes(m_session.iniPath, stored));
    QVERIFY(m_session.ini.load(m_session.iniPath));
    Tfrm_AdatbazisokBDE *form = open();
    QCOMPARE(shownNames().size(), 2);
    Press(form, Qt::Key_Escape);
    QVERIFY(!form->isVisible());
    QVERIFY(m_messages.shown.isEmpty());
    IniFile saved;
    QVERIFY(saved.load(m_session.iniPath));
    QCOMPARE(saved.readString("Adatbazis", "ConStr26"), QStringLiteral("Régi 26;/srv/r26;"));
    QCOMPARE(saved.readString("Adatbazis", "ConStr30"), QStringLiteral("Régi 30;/srv/r30;"));
    // The list editor remembers its bounds; everything else is as it was.
    QFile file(m_session.iniPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith(stored));
}

void TestAdatbazisok::resortByPathThenCloseSavesPathOrder()
{
    write({"ConStr1", "A;/z;", "ConStr2", "B;/y;", "ConStr3", "C;/x;"});
    Tfrm_AdatbazisokBDE *form = open();
    form->setCurrentRow(2); // C
    QHeaderView *header = form->grid()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(shownNames(), (QStringList{"C", "B", "A"}));
    QCOMPARE(form->currentRow(), 0); // the cursor stays on C
    form->close();                   // the window's own close button
    QCOMPARE(savedEntries(), (QStringList{"ConStr1=C;/x;", "ConStr2=B;/y;", "ConStr3=A;/z;"}));
}

void TestAdatbazisok::newAndEditGoToTheirSortedPlace()
{
    write({"ConStr1", "B;/b;", "ConStr2", "D;/d;"});
    Tfrm_AdatbazisokBDE *form = open();

    OnEntryForm([](auto *f) { Type(f, "C", "/c"); });
    Press(form, Qt::Key_Insert);
    QCOMPARE(shownNames(), (QStringList{"B", "C", "D"}));
    QCOMPARE(form->currentRow(), 1);
    QCOMPARE(form->recordPositionLabel()->text(), QStringLiteral("3: 2"));

    OnEntryForm([](auto *f) { Type(f, "X", "/x"); }, false);
    Press(form, Qt::Key_Insert);
    QCOMPARE(shownNames(), (QStringList{"B", "C", "D"}));

    form->setCurrentRow(0);
    OnEntryForm([](auto *f) {
        QCOMPARE(f->name(), QStringLiteral("B"));
        QCOMPARE(f->folder(), QStringLiteral("/b"));
        Type(f, "E", "/e");
    });
    Press(form, Qt::Key_F2);
    QCOMPARE(shownNames(), (QStringList{"C", "D", "E"}));
    QCOMPARE(form->currentRow(), 2);

    form->done(QDialog::Rejected);
    QCOMPARE(savedEntries(), (QStringList{"ConStr1=C;/c;", "ConStr2=D;/d;", "ConStr3=E;/e;"}));
}

void TestAdatbazisok::deletingEveryRowLeavesNoKey()
{
    write({"ConStr1", "A;/a;", "ConStr2", "B;/b;"});
    m_session.ini.writeString("Adatbazis", "Megjegyzes", "marad");
    Tfrm_AdatbazisokBDE *form = open();
    m_messages.answers = {false, true, true};
    Press(form, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(shownNames().size(), 2);
    QCOMPARE(m_messages.shown.first().text, QStringLiteral("Valóban töröljem az adatbázist a listából?"));
    Press(form, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(shownNames(), QStringList{"B"});
    Press(form, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(shownNames().isEmpty());
    QCOMPARE(form->recordPositionLabel()->text(), QStringLiteral("0: 0"));
    form->done(QDialog::Rejected);
    QCOMPARE(savedEntries(), QStringList{"Megjegyzes=marad"});
}

void TestAdatbazisok::moreThan25RowsAreWrittenBeyond25()
{
    for (int i = 1; i <= 25; ++i)
        write({QString("ConStr%1").arg(i), QString("%1;/d%1;").arg(i, 2, 10, QChar('0'))});
    Tfrm_AdatbazisokBDE *form = open();
    QCOMPARE(shownNames().size(), 25);
    for (const QString &name : {QStringLiteral("26"), QStringLiteral("27")}) {
        OnEntryForm([name](auto *f) { Type(f, name, "/d" + name); });
        form->newAction()->trigger();
    }
    form->done(QDialog::Rejected);
    const QStringList saved = savedEntries();
    QCOMPARE(saved.size(), 27);
    QCOMPARE(saved.last(), QStringLiteral("ConStr27=27;/d27;"));
}

void TestAdatbazisok::entryFormBrowsesAndRefusesSemicolon()
{
    m_dialogs.answers = {"/srv/valasztott"};
    Tfrm_AdatbazisokBDE_Szerkeszt form(m_session, m_messages, m_dialogs, "Név", "/srv/regi");
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Adatbázis"));
    auto *nameEdit = form.findChild<QLineEdit *>("adatbazis_nev");
    QVERIFY(QTest::qWaitForWindowActive(&form));
    nameEdit->setFocus();
    QTest::keyClick(nameEdit, Qt::Key_Return);
    QVERIFY(form.isVisible());
    QCOMPARE(QApplication::focusWidget(), form.findChild<QLineEdit *>("utvonal"));

    QTest::mouseClick(form.findChild<QPushButton *>("btnTalloz"), Qt::LeftButton);
    QCOMPARE(m_dialogs.asked.first().kind, QStringLiteral("folder"));
    QCOMPARE(m_dialogs.asked.first().path, QStringLiteral("/srv/regi"));
    QCOMPARE(form.folder(), QStringLiteral("/srv/valasztott"));
    QTest::mouseClick(form.findChild<QPushButton *>("btnTalloz"), Qt::LeftButton); // cancelled: unchanged
    QCOMPARE(form.folder(), QStringLiteral("/srv/valasztott"));

    QTest::keyClicks(nameEdit, ";2");
    QTest::mouseClick(form.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.first().kind, QStringLiteral("error"));

    QTest::keyClick(nameEdit, Qt::Key_Escape);
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(m_session.ini.valueExists("Tfrm_AdatbazisokBDE_Szerkeszt", "Left"));
}

// Teszt and Bizt.mentés act on the current row's folder (the archive flow has its own tests).
void TestAdatbazisok::rowActionsUseTheRowsFolder()
{
    const QString db = m_root + "/db";
    QDir().mkpath(db);
    write({"ConStr1", "A;" + db + ";", "ConStr2", "B;" + m_root + "/nincs;"});
    Tfrm_AdatbazisokBDE *form = open();
    Press(form, Qt::Key_T, Qt::ControlModifier);
    form->setCurrentRow(1);
    form->testAction()->trigger();
    QCOMPARE(m_messages.texts(), (QStringList{"Adatbázis mappa elérhető", "Nem létező adatbázis mappa"}));
    QCOMPARE(m_messages.shown.at(0).kind, QStringLiteral("info"));
    QCOMPARE(m_messages.shown.at(1).kind, QStringLiteral("error"));

    m_messages.clear();
    form->setCurrentRow(0);
    m_dialogs.answers = {m_root + "/proba.zip"};
    form->archiveAction()->trigger();
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.texts().join('|')));
    QVERIFY(QFile::exists(m_root + "/proba.zip"));
    QCOMPARE(m_session.ini.readDate("Archive", "LastArchive"), QDate::currentDate());
}

// The restored database becomes a row at its sorted place, written with the others when the editor closes.
void TestAdatbazisok::restoredDatabaseJoinsTheRows()
{
    const QString db = m_root + "/db";
    QDir().mkpath(db);
    m_session.databaseFolder = db;
    {
        Engine engine("restored_source");
        engine.open(db);
    }
    ArchiveFolder(db, m_root + "/mentes.zip");
    const QString target = m_root + "/visszaallitott";
    QDir().mkpath(target);
    write({"ConStr1", "Alfa;" + db + ";", "ConStr2", "Omega;" + m_root + "/o;"});
    Tfrm_AdatbazisokBDE *form = open();
    QCOMPARE(form->restoreAction()->text(), QStringLiteral("Visszaállítás archívumból"));

    OnNextModal([&](QDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Visszaállítás archívumból"));
        dialog->findChild<QLineEdit *>("edArchivum")->setText(m_root + "/mentes.zip");
        dialog->findChild<QLineEdit *>("edMappa")->setText(target);
        dialog->findChild<QLineEdit *>("edNev")->setText("Béta");
        dialog->findChild<QPushButton *>("btnOk")->click();
    });
    form->restoreAction()->trigger();
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.first().kind, QStringLiteral("info"));
    QVERIFY(QFile::exists(target + "/dromvel.sqlite"));
    QCOMPARE(shownNames(), (QStringList{"Alfa", "Béta", "Omega"}));
    QCOMPARE(form->currentRow(), 1);

    form->reject();
    QCOMPARE(savedEntries(), (QStringList{"ConStr1=Alfa;" + db + ";", "ConStr2=Béta;" + target + ";",
                                          "ConStr3=Omega;" + m_root + "/o;"}));
}

void TestAdatbazisok::entryFormWritesFolderOrServer_data()
{
    // In the fields: $host, $port, $db, $user stand for a role of its own on the test server that logs in with a
    // password over TCP; $socketdb for a database reached through the server's socket without one.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QStringList>("fields"); // the folder; or server, port, database, user
    QTest::addColumn<bool>("needsServer");
    QTest::addColumn<QVariantList>("typed"); // passwords typed when asked; invalid: Mégsem
    QTest::addColumn<QString>("stored");     // the new entry in the ini; empty: the form stays open
    QTest::addColumn<QString>("shown");      // the path as the list shows it
    QTest::addColumn<QString>("message");    // the start of the error shown; empty: none

    const QVariantList right{RightPassword};
    QTest::newRow("folder") << "Helyi" << false << QStringList{"/srv/pénztár"} << false << QVariantList{}
                            << "Helyi;/srv/pénztár;"
                            << "/srv/pénztár"
                            << "";
    QTest::newRow("server, password typed") << "Központ" << true << QStringList{"$host", "$port", "$db", "$user"}
                                            << true << right << "Központ;postgresql://$user@$host:$port/$db;"
                                            << "kiszolgáló: $host:$port/$db, felhasználó: $user"
                                            << "";
    QTest::newRow("server, wrong password, then right")
        << "Központ" << true << QStringList{"$host", "$port", "$db", "$user"} << true
        << QVariantList{"rossz", RightPassword} << "Központ;postgresql://$user@$host:$port/$db;"
        << "kiszolgáló: $host:$port/$db, felhasználó: $user"
        << "";
    QTest::newRow("this computer's server through its socket")
        << "Helyi szerver" << true << QStringList{"", "", "$socketdb", ""} << true << QVariantList{}
        << "Helyi szerver;postgresql:///$socketdb;"
        << "helyi kiszolgáló: $socketdb"
        << "";
    QTest::newRow("address typed into the folder field")
        << "Kézi cím" << false << QStringList{"POSTGRESQL://$user@$host:$port/$db"} << true << right
        << "Kézi cím;postgresql://$user@$host:$port/$db;"
        << "kiszolgáló: $host:$port/$db, felhasználó: $user"
        << "";
    QTest::newRow("password cancelled") << "Központ" << true << QStringList{"$host", "$port", "$db", "$user"} << true
                                        << QVariantList{QVariant()} << ""
                                        << ""
                                        << "";
    QTest::newRow("missing database") << "Központ" << true << QStringList{"", "", "dromvel_nincs_ilyen", ""} << true
                                      << QVariantList{} << ""
                                      << ""
                                      << "Az adatbázis nem nyitható meg:\nAz adatbázis nem létezik a kiszolgálón.";
    QTest::newRow("server not reachable")
        << "Központ" << true << QStringList{"127.0.0.1", "1", "penztar", "kovacs"} << false << QVariantList{} << ""
        << ""
        << "Az adatbázis nem nyitható meg:\nAz adatbázis-kiszolgáló nem érhető el.";
    QTest::newRow("password in an address")
        << "Kézi cím" << false << QStringList{"postgresql://kovacs:titok@iroda/penztar"} << false << QVariantList{}
        << ""
        << ""
        << "Hibás kiszolgáló cím";
    QTest::newRow("space in the user") << "Központ" << true << QStringList{"iroda", "", "penztar", "Kovács Béla"}
                                       << false << QVariantList{} << ""
                                       << ""
                                       << "Hibás kiszolgáló cím";
    QTest::newRow("no database name") << "Központ" << true << QStringList{"iroda", "5432", "", "kovacs"} << false
                                      << QVariantList{} << ""
                                      << ""
                                      << "Adja meg az adatbázis nevét a kiszolgálón.";
    QTest::newRow("port 0") << "Központ" << true << QStringList{"iroda", "0", "penztar", ""} << false << QVariantList{}
                            << ""
                            << ""
                            << "A port 1 és 65535 közötti szám";
}

// What the entry form lets into the list, and what it refuses with the form kept open as typed. A password
// is never part of an entry.
void TestAdatbazisok::entryFormWritesFolderOrServer()
{
    QFETCH(QString, name);
    QFETCH(bool, server);
    QFETCH(QStringList, fields);
    QFETCH(bool, needsServer);
    QFETCH(QVariantList, typed);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    if (needsServer && !TestServer::inUse())
        QSKIP("needs the PostgreSQL test server (the _pg run)");
    std::unique_ptr<PasswordRole> role;
    QString socketDatabase;
    if (needsServer) {
        role = std::make_unique<PasswordRole>();
        socketDatabase = TestServer::newDatabase();
    }
    const auto fill = [&](QString text) {
        if (role)
            text.replace("$host", role->host)
                .replace("$port", QString::number(role->port))
                .replace("$user", role->user)
                .replace("$socketdb", ServerAddress::parse(socketDatabase)->database)
                .replace("$db", role->database);
        return text;
    };
    for (QString &field : fields)
        field = fill(field);
    for (QVariant &answer : typed)
        if (answer == RightPassword)
            answer = role->password;

    write({"ConStr1", "Meglévő;/srv/meglevo;"});
    Tfrm_AdatbazisokBDE *form = open();
    PasswordPrompts prompts(typed);
    AfterOk after;
    OnEntryFormOk(name, server, fields, &after);
    Press(form, Qt::Key_Insert);

    QCOMPARE(prompts.seen.size(), typed.size());
    QVERIFY2(message.isEmpty() ? m_messages.shown.isEmpty()
                               : m_messages.shown.size() == 1 && m_messages.shown.first().text.startsWith(message),
             qPrintable(m_messages.texts().join('|')));
    QCOMPARE(after.open, stored.isEmpty());
    if (after.open) // refused: what was typed is still there to mend
        QCOMPARE(after.fields, (QStringList{name, server ? QString() : fields.value(0)} +
                                (server ? fields : QStringList{"", "", "", ""})));
    else
        QCOMPARE(form->grid()->model()->index(form->currentRow(), 1).data().toString(), fill(shown));
    form->done(QDialog::Rejected);
    QStringList expected{"ConStr1=Meglévő;/srv/meglevo;"};
    if (!stored.isEmpty()) // the new entry sorts before the one there
        expected = QStringList{"ConStr1=" + fill(stored), "ConStr2=Meglévő;/srv/meglevo;"};
    QCOMPARE(savedEntries(), expected);
    if (role) {
        QFile ini(m_session.iniPath);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray bytes = ini.readAll();
        QVERIFY(!bytes.contains(role->password.toUtf8()));
        QVERIFY(!bytes.contains(role->password.toLatin1()));
    }
    if (!socketDatabase.isEmpty())
        TestServer::dropDatabase(socketDatabase);
}

// An entry of a server opens in the Kiszolgáló choice; renaming it needs no server.
void TestAdatbazisok::serverEntryOpensOnItsServer()
{
    Tfrm_AdatbazisokBDE_Szerkeszt form(m_session, m_messages, m_dialogs, "Központ",
                                       "postgresql://kovacs@127.0.0.1:1/penztar");
    form.show();
    QVERIFY(form.findChild<QRadioButton *>("rbKiszolgalo")->isChecked());
    QVERIFY(!form.findChild<QLineEdit *>("utvonal")->isVisible());
    QCOMPARE(FieldTexts(&form), (QStringList{"Központ", "", "127.0.0.1", "1", "penztar", "kovacs"}));
    form.findChild<QLineEdit *>("adatbazis_nev")->setText("Központi pénztár");
    QTest::mouseClick(form.findChild<QPushButton *>("btnOK"), Qt::LeftButton);
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(form.folder(), QStringLiteral("postgresql://kovacs@127.0.0.1:1/penztar"));
}

void TestAdatbazisok::testOfAServerEntry_data()
{
    QTest::addColumn<QString>("path"); // $socketdb: a database on the test server
    QTest::addColumn<bool>("needsServer");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("reachable") << "$socketdb" << true << "info"
                               << "Az adatbázis elérhető a kiszolgálón";
    QTest::newRow("not reachable") << "postgresql://kovacs@127.0.0.1:1/penztar" << false << "error"
                                   << "Az adatbázis nem nyitható meg:\nAz adatbázis-kiszolgáló nem érhető el.";
}

// Teszt opens a server entry's database instead of looking for a folder of that name.
void TestAdatbazisok::testOfAServerEntry()
{
    QFETCH(QString, path);
    QFETCH(bool, needsServer);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    if (needsServer && !TestServer::inUse())
        QSKIP("needs the PostgreSQL test server (the _pg run)");
    if (path == "$socketdb")
        path = TestServer::newDatabase();
    write({"ConStr1", "Központ;" + path + ";"});
    Tfrm_AdatbazisokBDE *form = open();
    form->testAction()->trigger();
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.first().kind, kind);
    QVERIFY2(m_messages.shown.first().text.startsWith(message), qPrintable(m_messages.shown.first().text));
    form->done(QDialog::Rejected);
    if (needsServer)
        TestServer::dropDatabase(path);
}

QTEST_MAIN(TestAdatbazisok)
#include "test_adatbazisokbde.moc"
