#include "dblist.h"
#include "ini.h"
#include "inibytes.h"

#include <QtTest>

namespace {

IniFile Stored(const QStringList &keysAndValues)
{
    IniFile ini;
    for (int i = 0; i + 1 < keysAndValues.size(); i += 2)
        ini.writeString("Adatbazis", keysAndValues.at(i), keysAndValues.at(i + 1));
    return ini;
}

QStringList Keys(const IniFile &ini)
{
    QStringList result;
    for (const QString &key : ini.sectionKeys("Adatbazis"))
        result.append(key + "=" + ini.readString("Adatbazis", key));
    return result;
}

} // namespace

class TestDbList : public QObject
{
    Q_OBJECT

private slots:
    void readSkipsGapsAndStopsAt25();
    void writeTouchesKeysUpTo25_data();
    void writeTouchesKeysUpTo25();
    void placeTextShowsTheServer_data();
    void placeTextShowsTheServer();
};

void TestDbList::placeTextShowsTheServer_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("folder") << "/srv/pénztár"
                            << "/srv/pénztár";
    QTest::newRow("server with port and user") << "postgresql://kovacs@192.168.1.10:5433/penztar"
                                               << "kiszolgáló: 192.168.1.10:5433/penztar, felhasználó: kovacs";
    QTest::newRow("server on its standard port") << "postgresql://iroda/penztar"
                                                 << "kiszolgáló: iroda/penztar";
    QTest::newRow("this computer's server") << "postgresql:///penztar"
                                            << "helyi kiszolgáló: penztar";
    QTest::newRow("IPv6 address") << "postgresql://[::1]:5432/penztar"
                                  << "kiszolgáló: [::1]:5432/penztar";
    // Never taken for a folder, and its text is shown for the user to mend.
    QTest::newRow("malformed address") << "postgresql://kovacs:titok@iroda/penztar"
                                       << "hibás kiszolgáló cím: postgresql://kovacs:titok@iroda/penztar";
}

void TestDbList::placeTextShowsTheServer()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(DatabaseList::PlaceText(path), shown);
}

void TestDbList::readSkipsGapsAndStopsAt25()
{
    IniFile ini;
    ini.writeString("adatbazis", "ConStr3", "Három;/c;");
    ini.writeString("adatbazis", "ConStr1", "Egy;/a;valami");
    ini.writeString("adatbazis", "ConStr2", "");
    ini.writeString("adatbazis", "ConStr26", "Túl;/z;");
    const QStringList entries = DatabaseList::Read(ini);
    QCOMPARE(entries, (QStringList{"Egy;/a;valami", "Három;/c;"}));
    QCOMPARE(DatabaseList::Names(entries), (QStringList{"Egy", "Három"}));
    QCOMPARE(DatabaseList::EntryFolder(entries.first()), QStringLiteral("/a"));
}

void TestDbList::writeTouchesKeysUpTo25_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected"); // keys in file order; empty: the file is unchanged
    // Readers stop at 25; keys above it belong to whoever wrote them.
    const QStringList above{"ConStr26", "Z26;/z26;", "ConStr30", "Z30;/z30;"};
    QTest::newRow("unchanged list") << (QStringList{"ConStr1", "A;/a;", "Megjegyzes", "x", "ConStr2", "B;/b;"} + above)
                                    << QStringList{"A;/a;", "B;/b;"} << QStringList();
    QTest::newRow("gaps are renumbered") << (QStringList{"ConStr1", "A;/a;", "ConStr3", "C;/c;"} + above)
                                         << QStringList{"A;/a;", "C;/c;"}
                                         << QStringList{"ConStr26=Z26;/z26;", "ConStr30=Z30;/z30;", "ConStr1=A;/a;",
                                                        "ConStr2=C;/c;"};
    QTest::newRow("an emptied list keeps the keys above 25")
        << (QStringList{"ConStr1", "A;/a;"} + above) << QStringList()
        << QStringList{"ConStr26=Z26;/z26;", "ConStr30=Z30;/z30;"};
}

void TestDbList::writeTouchesKeysUpTo25()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);
    IniFile ini = Stored(stored);
    const QByteArray before = IniBytes(ini);
    DatabaseList::Write(ini, entries);
    if (expected.isEmpty())
        QCOMPARE(IniBytes(ini), before);
    else
        QCOMPARE(Keys(ini), expected);
    QCOMPARE(DatabaseList::Read(ini), entries.mid(0, DatabaseList::MaxEntries));
}

QTEST_GUILESS_MAIN(TestDbList)
#include "test_dblist.moc"
