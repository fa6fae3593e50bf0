/*
 * Checks the element tables through their lookups and their raw rows. symbolToZ and
 * edgeNameToIndex are driven by data rows. ElementTable and UnitTable are constants checked at
 * chosen entries and for ordering. The Victoreen edge table is global state that
 * loadVictoreenTable fills from a Qt resource, so its test checks values and edge ordering, then
 * reloads it to show that a second call overwrites the earlier rows.
 */
#include "elementtables.h"

#include <QFile>
#include <QTest>

class TestElementTables final : public QObject
{
    Q_OBJECT

private slots:
    void symbolToZ_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("z");
        QTest::newRow("Cu") << "Cu" << 29;
        // Lookup is case sensitive: a lowercase symbol finds nothing and gives -1, the same as an
        // empty or unknown symbol.
        QTest::newRow("case matters") << "cu" << -1;
        // Deuterium has its own row at 110, right after meitnerium at 109, so symbolToZ can return
        // numbers past the real elements.
        QTest::newRow("deuterium") << "D" << 110;
        // A single space matches the blank row 0, while the empty string matches no row.
        QTest::newRow("blank row 0") << " " << 0;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("H") << "H" << 1;
        QTest::newRow("U") << "U" << 92;
        QTest::newRow("Mt") << "Mt" << 109;
        QTest::newRow("unknown") << "Xx" << -1;
    }
    void symbolToZ()
    {
        QFETCH(QString, symbol);
        QFETCH(int, z);
        QCOMPARE(::symbolToZ(symbol), z);
    }

    void edgeNameToIndex_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // Names match in either case and in Arabic or Roman form. K and any unrecognised name,
        // including M1 and the empty string, give 0, so 0 cannot tell K from an unknown name.
        QTest::newRow("k") << "k" << 0;
        QTest::newRow("L1") << "L1" << 1;
        QTest::newRow("li") << "li" << 1;
        QTest::newRow("LII") << "LII" << 2;
        QTest::newRow("l2") << "l2" << 2;
        QTest::newRow("l3") << "l3" << 3;
        QTest::newRow("LIII") << "LIII" << 3;
        QTest::newRow("L3") << "L3" << 3;
        QTest::newRow("M1") << "M1" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void edgeNameToIndex()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(::edgeNameToIndex(name), index);
    }

    void constantTables()
    {
        // Each row's z equals its index, which lets callers index the table directly by atomic
        // number.
        for (int z = 0; z < ElementTableRows; ++z)
            QCOMPARE(ElementTable[z].z, z);
        QCOMPARE(ElementTable[0].symbol, QStringLiteral(" "));
        QCOMPARE(ElementTable[0].atomicWeight, 0.0);
        QCOMPARE(ElementTable[1].atomicWeight, 1.0079);
        QCOMPARE(ElementTable[29].atomicWeight, 63.546);
        QCOMPARE(ElementTable[92].atomicWeight, 238.051);
        QCOMPARE(ElementTable[93].atomicWeight, 237.0482);
        QCOMPARE(ElementTable[100].atomicWeight, 257.095);
        // Weights of 101 to 109 are 0.0, marking elements without a tabulated weight.
        for (int z = 101; z <= 109; ++z)
            QCOMPARE(ElementTable[z].atomicWeight, 0.0);
        QCOMPARE(ElementTable[110].symbol, QStringLiteral("D"));
        QCOMPARE(ElementTable[110].atomicWeight, 2.01355321);
        // Weights rise with the atomic number except at the known inversions (Ar/K, Co/Ni,
        // Te/I, Th/Pa, U/Np, and the isotope masses Pu/Am, Cm/Bk): a typo of a digit would break
        // this.
        const QList<int> inversions = { 19, 28, 53, 91, 93, 95, 97 };
        // The check stops at 100 because the zero weights from 101 on would fail it.
        for (int z = 2; z <= 100; ++z) {
            if (!inversions.contains(z))
                QVERIFY2(ElementTable[z].atomicWeight > ElementTable[z - 1].atomicWeight,
                    qPrintable(ElementTable[z].symbol));
        }

        QCOMPARE(UnitTable[0].name, QStringLiteral("eV"));
        // The formats are printf-style: eV prints two decimals and keV five, each with a leading
        // space as the expected strings show.
        QCOMPARE(QString::asprintf(UnitTable[0].format, 8979.0), QStringLiteral(" 8979.00"));
        QCOMPARE(UnitTable[1].name, QStringLiteral("keV"));
        QCOMPARE(QString::asprintf(UnitTable[1].format, 8.979), QStringLiteral(" 8.97900"));
        QCOMPARE(UnitTable[2].name, QStringLiteral("A"));
        QCOMPARE(UnitTable[3].name, QStringLiteral("deg"));
        // The order matches edgeNameToIndex: K is 0, LI 1, LII 2, LIII 3.
        QCOMPARE(EdgeNames, QStringList({ "K", "LI", "LII", "LIII" }));
    }

    void victoreenTableFromResource()
    {
        // The edge data is read from a Qt resource, so this fails first when the resource is not
        // built into the binary.
        QVERIFY(QFile::exists(QStringLiteral(":Victoreen1.txt")));
        loadVictoreenTable();
        // Row 0 of zeros plus hydrogen through uranium gives 93 rows, each at the index of its
        // atomic number.
        QCOMPARE(edgeTableCount, 93);
        for (int z = 1; z <= 92; ++z)
            QCOMPARE(EdgeTable[z].z, z);

        const EdgeDataRow& row0 = EdgeTable[0];
        QCOMPARE(row0.z, 0);
        // Each of edge, c and d has five slots; tungsten below fills slot 4, beyond the four names
        // in EdgeNames.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(row0.edge[i], 0.0);
            QCOMPARE(row0.c[i], 0.0);
            QCOMPARE(row0.d[i], 0.0);
        }
        // Hydrogen's K edge is 0 although its coefficients are set.
        QCOMPARE(EdgeTable[1].edge[0], 0.0);
        QCOMPARE(EdgeTable[1].c[0], 0.0127);
        QCOMPARE(EdgeTable[1].d[0], 0.00000466);
        QCOMPARE(EdgeTable[29].edge[0], 8.98436029);
        QCOMPARE(EdgeTable[29].edge[1], 1.1);
        QCOMPARE(EdgeTable[29].c[1], 15.6);
        QCOMPARE(EdgeTable[29].edge[3], 0.935);
        QCOMPARE(EdgeTable[26].edge[0], 7.11326288);
        QCOMPARE(EdgeTable[26].d[1], 0.433);
        QCOMPARE(EdgeTable[74].edge[4], 4.374);
        QCOMPARE(EdgeTable[74].c[4], 65.3);
        QCOMPARE(EdgeTable[74].d[4], 11.9);
        QCOMPARE(EdgeTable[74].c[3], 190.0);
        QCOMPARE(EdgeTable[92].edge[0], 115.009);
        QCOMPARE(EdgeTable[92].edge[1], 21.762);
        QCOMPARE(EdgeTable[92].edge[2], 20.946);
        QCOMPARE(EdgeTable[92].edge[3], 17.158);
        // Uranium has a K edge but a zero c[0].
        QCOMPARE(EdgeTable[92].c[0], 0.0);

        for (int z = 1; z <= 92; ++z) {
            const EdgeDataRow& r = EdgeTable[z];
            for (int i = 0; i < 5; ++i)
                QVERIFY(r.edge[i] >= 0 && r.c[i] >= 0 && r.d[i] >= 0);
            // K above LI above LII above LIII wherever the edges are given.
            if (z >= 3)
                QVERIFY2(r.edge[0] > r.edge[1] && r.edge[1] > 0, qPrintable(ElementTable[z].symbol));
            if (z >= 5 && z != 1)
                QVERIFY2(r.edge[1] > r.edge[2] && r.edge[2] >= r.edge[3] && r.edge[3] > 0,
                    qPrintable(ElementTable[z].symbol));
            // Each K edge from lithium on must be above that of the element before.
            if (z > 2)
                QVERIFY2(r.edge[0] > EdgeTable[z - 1].edge[0], qPrintable(ElementTable[z].symbol));
        }
        // Every atomic number symbolToZ can give has a row; past uranium it is zero.
        QCOMPARE(EdgeTable[::symbolToZ(QStringLiteral("D"))].edge[0], 0.0);
        QCOMPARE(EdgeTable[::symbolToZ(QStringLiteral("Np"))].edge[0], 0.0);

        // A second load starts again at row 0.
        EdgeTable[29].edge[0] = 1.0;
        // Restoring 8.98436029 and keeping the count at 93 shows that a reload overwrites from row
        // 0 instead of appending.
        loadVictoreenTable();
        QCOMPARE(edgeTableCount, 93);
        QCOMPARE(EdgeTable[29].edge[0], 8.98436029);
    }
};

QTEST_APPLESS_MAIN(TestElementTables)
#include "tst_elementtables.moc"
