// The configured error-point mask at start-up: the key in any letter case, the use flag set
// after a load, and the second analyzer's mask box following the outcome.

#include "analyzer2.h"
#include "configstore.h"
#include "errpoints.h"
#include "errpointsmask.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Each row writes the mask file only when it should exist, configures it under the row's key, and
// checks the outcome in the mask and in the second analyzer's box and file-name field.
class TestErrPointsMask final : public QObject
{
    Q_OBJECT

private slots:
    void configuredMask_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<int>("result");
        QTest::newRow("key as documented") << "ErrPoints" << true << int(MaskSetup::Loaded);
        // Both spellings of the key load the file, so the key is matched without regard to letter
        // case.
        QTest::newRow("key in lower case") << "errpoints" << true << int(MaskSetup::Loaded);
        QTest::newRow("missing file") << "ErrPoints" << false << int(MaskSetup::Failed);
        QTest::newRow("no key") << "Other" << true << int(MaskSetup::NoKey);
    }
    void configuredMask()
    {
        QFETCH(QString, key);
        QFETCH(bool, fileExists);
        QFETCH(int, result);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("mask.dat"));
        if (fileExists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file holds a header line, then one x y pair per line, and the load yields
            // exactly these two points in file order.
            f.write("# Size 10 8\n1 2\n3 4\n");
        }
        ConfigStore config;
        config.set(key, path, path, QString());
        ErrPoints mask;
        // The marker point shows whether the setup touched the mask: a load replaces it, and it is
        // still there when the key is absent.
        mask.setPoints({ QPoint(9, 9) });
        Analyzer2 a2;
        // Only the failed load warns, and the ignored message also requires that the warning
        // arrives.
        if (result == int(MaskSetup::Failed))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Can't Open")));
        QCOMPARE(int(setupErrPointsMask(config, mask, a2)), result);

        switch (MaskSetup(result)) {
        case MaskSetup::Loaded:
            QVERIFY(mask.use());
            QCOMPARE(mask.points(), (QList<QPoint> { QPoint(1, 2), QPoint(3, 4) }));
            QVERIFY(a2.UseErrPMask->isEnabled());
            QVERIFY(a2.UseErrPMask->isChecked());
            // The field shows the canonical form of the configured path.
            QCOMPARE(a2.ErrPMaskFileName->text(), QFileInfo(path).canonicalFilePath());
            break;
        case MaskSetup::Failed:
            QVERIFY(!mask.use());
            QVERIFY(!a2.UseErrPMask->isEnabled());
            break;
        case MaskSetup::NoKey:
            QCOMPARE(mask.points(), (QList<QPoint> { QPoint(9, 9) }));
            QVERIFY(a2.UseErrPMask->isEnabled());
            break;
        }
    }
};

QTEST_MAIN(TestErrPointsMask)
#include "tst_errpointsmask.moc"
