// The total-I0 file of the I1 stack on a real main window: a file without usable I0 values is
// refused and leaves the I0 in use and the row's name as they were; Clear drops the file, so the
// spectra take their I0 from the I0 stack again. The file is chosen and cleared the way the
// user does it, through the row's dialog and its Clear button.

#include "body.h"
#include "cursorspectrum.h"
#include "filelistfixtures.h"
#include "memoryimages.h"
#include "spectrumatcursor.h"
#include "xafsview.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace
{

constexpr int W = 12;
constexpr int H = 10;
constexpr int Images = 3;

// Flat stacks, so that a one-pixel box reads these values at any point.
double i1At(int i)
{
    return 1000 + 100 * i;
}

double i0At(int i)
{
    return 5000 + 700 * i;
}

// The y values as the spectrum window writes them.
QStringList texts(const QList<QPointF>& points)
{
    QStringList t;
    for (const QPointF& p : points)
        t.append(QString::number(p.y(), 'g', 6));
    return t;
}

} // namespace

class TestTotalI0Files final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Body> body;

    QString writeFile(const QString& name, const QByteArray& text)
    {
        const QString f = dir.filePath(name);
        QFile file(f);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return f;
    }
    void loadStacks()
    {
        for (int i = 0; i < Images; ++i)
            body->loadedI1(flatImage(W, H, i1At(i)), i, Images);
        for (int i = 0; i < Images; ++i)
            body->loadedI0(flatImage(W, H, i0At(i)), i, Images);
        body->finishedLoadI1Files();
        body->finishedLoadI0Files();
    }
    // The file chosen in the row's dialog, as the user chooses it.
    void choose(const QString& f) { emit body->TotalI0ofI1XAFS->fileDialog->fileSelected(f); }
    QString field() const { return body->TotalI0ofI1XAFS->Selected->text(); }
    // The y values of the spectrum the window shows, as it saves them; what the 2D run, the
    // saves of every point and the calibration (from the form's inputs read once) compute at the
    // cursor.
    QStringList shown() const
    {
        QTemporaryDir to;
        if (!to.isValid())
            return {};
        body->xafsView->saveData(to.filePath(QStringLiteral("s.dat")));
        QFile file(to.filePath(QStringLiteral("s-5-5-0x0-T.dat")));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QStringList y;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            if (!line.startsWith(u'#'))
                y.append(line.split(u'\t').value(2));
        }
        return y;
    }
    QList<QPointF> computed() const { return body->genXafsSpectrum(5, 5, 0, 0).points; }
    QList<QPointF> computedFromInputs() const
    {
        return boxSpectrum(body->cursorSpectrum->boxInputs(), 5, 5, 0, 0).points;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.mainwindow.warning=true"));
    }
    void init()
    {
        body = bodyWithNumberedEnergies();
        body->vHWidth_->setText(QStringLiteral("0"));
        body->vVWidth_->setText(QStringLiteral("0"));
    }
    void cleanup() { body.reset(); }

    void refusedFileLeavesTheI0InUse_data()
    {
        QTest::addColumn<QByteArray>("text"); // null: no such file
        QTest::addColumn<QString>("why");
        const QByteArray head = "9809 test\nD= 3.13553\nOffset 0 0 0 0\n";
        QTest::newRow("two columns") << QByteArray("8000 1.5\n8001 1.6\n8002 1.7\n") << "has no I0 values";
        QTest::newRow("9809 without data lines") << head << "gave no points";
        QTest::newRow("I0 all zero") << head + "1 14.0 1 0 100\n2 13.9 1 0 100\n3 13.8 1 0 100\n"
                                     << "has no I0 values";
        QTest::newRow("I0 negative or not a number")
            << head + "1 14.0 1 -2000 100\n2 13.9 1 nan 100\n3 13.8 1 x 100\n"
            << "has no I0 values";
        QTest::newRow("unreadable") << QByteArray() << "gave no points";
    }
    void refusedFileLeavesTheI0InUse()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, why);
        const QString bad = text.isNull() ? dir.filePath(QStringLiteral("missing.dat"))
                                          : writeFile(QStringLiteral("bad.dat"), text);
        QVERIFY(!bad.isEmpty());
        // One I0 of the good file is 0: a file with some usable I0 is taken, and that energy
        // gets the value of an undefined logarithm, 1.
        const QString good = writeFile(QStringLiteral("good.dat"),
            "9809 test\nD= 3.13553\nOffset 0 0 0 0\n1 14.0 1 0 100\n2 13.9 1 3000 100\n3 13.8 1 4000 100\n");
        QVERIFY(!good.isEmpty());
        const QRegularExpression warning(
            QStringLiteral("^Total I0 file %1 %2").arg(QRegularExpression::escape(bad), why));

        loadStacks();
        body->showXafsSpectrum(5, 5);
        // Points at the energies of the images, 8000 eV + their number.
        QList<QPointF> stack;
        for (int i = 0; i < Images; ++i)
            stack.append(QPointF(8000 + i, std::log(i0At(i) / i1At(i))));
        const QList<QPointF> withFile { QPointF(8000, 1.0), QPointF(8001, std::log(3000 / i1At(1))),
            QPointF(8002, std::log(4000 / i1At(2))) };
        QCOMPARE(shown(), texts(stack));

        // Refused while no file is in use: the row shows no file, the I0 stack stays in use.
        QTest::ignoreMessage(QtWarningMsg, warning);
        choose(bad);
        QCOMPARE(shown(), texts(stack));
        QCOMPARE(computed(), stack);
        QCOMPARE(computedFromInputs(), stack);
        QCOMPARE(field(), QString());

        // A good file is taken, and the spectrum at the cursor is built with it at once.
        choose(good);
        QCOMPARE(shown(), texts(withFile));
        QCOMPARE(computed(), withFile);
        QCOMPARE(field(), good);

        // Refused while the good file is in use: the good file stays, and the row names it.
        QTest::ignoreMessage(QtWarningMsg, warning);
        choose(bad);
        QCOMPARE(shown(), texts(withFile));
        QCOMPARE(computed(), withFile);
        QCOMPARE(computedFromInputs(), withFile);
        QCOMPARE(field(), good);

        // Clear drops the file: the row is empty and every spectrum takes the I0 stack again.
        body->TotalI0ofI1XAFS->Clear->click();
        QCOMPARE(shown(), texts(stack));
        QCOMPARE(computed(), stack);
        QCOMPARE(computedFromInputs(), stack);
        QCOMPARE(field(), QString());
    }
};

QTEST_MAIN(TestTotalI0Files)
#include "tst_totali0files.moc"
