/*
 * Tests for XafsSpectrum's file reading and writing, each run against files that write() puts in a
 * temporary directory. A first line starting with 9809 selects the beamline reader (format 0),
 * which turns angles into energies through the crystal spacing and reads mu as a logarithm of
 * intensities. Any other first line selects the plain two-column reader (format 1). A load that
 * fails or is refused must leave the points, I0, format and analysis as they were. load only
 * reads, while loadAndAnalyze also analyses; writeText and saveText produce a text form that the
 * plain reader can read again.
 */
#include "spectrumsamples.h"
#include "xafsspectrum.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace
{
// The header gives D = 3.1356 and then an Offset line. Row 1 gives mu = ln(1000 / 500). Row 3 has
// only four items and row 4 an angle of 0, so both are dropped. Row 5 has a non-numeric I0 and is
// kept.
const QByteArray BeamlineFile = "9809     test scan   line 7\n"
                                "  sample  D= 3.1356  more\n"
                                "Offset 0 0 0 0\n"
                                "1 14.0 0 1000 500\n"
                                "2 14.0 0 1000 0\n"
                                "3 14.0 0 1000\n"
                                "4 0 0 1000 500\n"
                                "5 13.9 0 abc 500\n";
} // namespace

class TestXafsSpectrumFile final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // If the file cannot be opened, the empty path that comes back makes the load under test fail.
    QString write(const QString& name, const QByteArray& contents)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(contents);
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void formatDetection_data()
    {
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<int>("format");
        QTest::newRow("9809 with more") << QByteArray("9809 something") << 0;
        // Leading blanks are allowed, and 9809 may run straight into other text.
        QTest::newRow("leading blanks, glued") << QByteArray("   9809xyz") << 0;
        // Split digits or a comment in front do not count as the marker, so the plain reader is
        // chosen.
        QTest::newRow("split digits") << QByteArray("98 09") << 1;
        QTest::newRow("comment first") << QByteArray("# 9809") << 1;
    }
    void formatDetection()
    {
        QFETCH(QByteArray, firstLine);
        QFETCH(int, format);
        // Both readers find a point in this body.
        const QString path = write("detect.dat", firstLine + "\nOffset\n8000 14 0 10 5\n");
        XafsSpectrum s;
        // The odd starting format shows that load always overwrites it.
        s.format = 7;
        QVERIFY(s.load(path));
        QCOMPARE(s.format, format);
    }

    void beamlineFile()
    {
        XafsSpectrum s;
        // This pre-filled I0 point must be replaced: the count afterwards is 3.
        s.i0.append(1, 1);
        QVERIFY(s.load(write("a.9809", BeamlineFile)));
        QCOMPARE(s.format, 0);
        // Line 3 has four items, line 4 an angle of 0: both skipped.
        QCOMPARE(s.count(), 3);
        // Bragg's law: E = hc / (2 D sin θ) for θ = 14° and D = 3.1356, about 8172.2 eV.
        const double e = HcEvAngstrom / (2 * 3.1356 * std::sin(14.0 * 3.1415926535 / 180));
        QVERIFY(near(s.points[0].x(), e));
        QVERIFY(std::fabs(e - 8172.2) < 0.1);
        QVERIFY(near(s.points[0].y(), std::log(2.0)));
        QCOMPARE(s.points[1].y(), 1.0); // I1 = 0
        QCOMPARE(s.points[2].y(), 1.0); // non-numeric I0 reads 0
        QCOMPARE(s.i0.count(), 3);
        QCOMPARE(s.i0.points[0].y(), 1000.0);
        QCOMPARE(s.i0.points[2].y(), 0.0);
        QCOMPARE(s.xmin, s.points[0].x());
        // The smaller angle, 13.9° in row 5, gives the higher energy, so that point sets xmax.
        QCOMPARE(s.xmax, s.points[2].x()); // the smaller angle
    }

    void defaultSpacing()
    {
        XafsSpectrum s;
        QVERIFY(s.load(write("b.9809", "9809\nOffset\n1 14.0 0 1000 500\n")));
        // Without a D= line, the spacing defaults to 3.13553.
        QVERIFY(near(s.points[0].x(), HcEvAngstrom / (2 * 3.13553 * std::sin(14.0 * 3.1415926535 / 180))));
    }

    void twoColumnFile()
    {
        XafsSpectrum s;
        s.i0.append(5, 6);
        // The comment line, the lone 8991, the blank CRLF line and the extra third item are all
        // dropped. The non-numeric energy in abc 2 reads as 0.
        QVERIFY(s.load(write("p.txt", "# comment 1 2\n8990 1.2 third\n8991\nabc 2\n\r\n")));
        QCOMPARE(s.format, 1);
        QCOMPARE(s.points, (QList<QPointF> { { 8990, 1.2 }, { 0, 2 } }));
        // The plain reader leaves I0 alone, so the pre-filled point stays.
        QCOMPARE(s.i0.count(), 1); // the I0 column belongs to beamline files
        QCOMPARE(s.xmin, 0.0);
        QCOMPARE(s.ymax, 2.0);
    }

    void failedLoadKeepsSpectrum_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("missing file") << QString() << QByteArray();
        QTest::newRow("empty file") << "empty.txt" << QByteArray();
        QTest::newRow("comments only") << "c.txt" << QByteArray("# a b\n#\n");
        QTest::newRow("header only") << "h.9809" << QByteArray("9809\nD= 3.1\nOffset\n");
        QTest::newRow("no Offset line") << "n.9809" << QByteArray("9809\n1 14 0 10 5\n");
        QTest::newRow("truncated data") << "t.9809" << QByteArray("9809\nOffset\n1 14 0 10");
        QTest::newRow("angles of 0") << "z.9809" << QByteArray("9809\nOffset\n1 0 0 10 5\n");
    }
    void failedLoadKeepsSpectrum()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        XafsSpectrum s;
        QVERIFY(s.loadAndAnalyze(write("good.9809", BeamlineFile)));
        const QList<QPointF> before = s.points;
        const double midx = s.midx;
        // The path points into a directory that does not exist, so opening fails.
        const QString path = name.isEmpty() ? dir.filePath("absent/none.txt") : write(name, contents);
        QVERIFY(!s.loadAndAnalyze(path));
        QCOMPARE(s.points, before);
        QCOMPARE(s.i0.count(), 3);
        QCOMPARE(s.format, 0);
        QCOMPARE(s.midx, midx);
    }

    void oversizedFileIsRefused()
    {
        XafsSpectrum s;
        QVERIFY(s.load(write("good.9809", BeamlineFile)));
        const QString path = dir.filePath("huge.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Nine bytes per line times 2^20 lines is 9 MiB per block; eight blocks make 72 MiB.
        const QByteArray block = QByteArray("8990 1.5\n").repeated(1024 * 1024); // 9 MiB
        for (int i = 0; i < 8; i++)
            QCOMPARE(f.write(block), block.size());
        f.close();
        QVERIFY(!s.load(path)); // no spectrum scan is 72 MiB
        QCOMPARE(s.count(), 3);
        QCOMPARE(s.format, 0);
        // The file is removed now rather than left for the temporary directory's cleanup.
        QFile::remove(path);
    }

    void loadAndAnalyze()
    {
        QByteArray text;
        for (int e = 8900; e < 9100; e++)
            text += QByteArray::number(e) + " " + (e < 9000 ? "0" : "1") + "\n";
        XafsSpectrum s;
        QVERIFY(s.loadAndAnalyze(write("step.txt", text)));
        QVERIFY(near(s.midx, 8999.5));
        XafsSpectrum raw;
        QVERIFY(raw.load(write("step.txt", text)));
        QCOMPARE(raw.midx, 0.0); // load alone does not analyse
    }

    // A reference row loads a full scan, then a file too short for any line: the lines of the
    // full scan stay and normalise the short one, read at each point's own wavelength.
    void shortFileAfterVictoreenLines_data()
    {
        QTest::addColumn<QByteArray>("shortFile");
        QTest::addColumn<double>("dE");
        QTest::newRow("one point") << QByteArray("9000 1.3\n") << 0.0;
        QTest::newRow("one point, dE") << QByteArray("9000 1.3\n") << 1.5;
        QTest::newRow("two points") << QByteArray("9000 1.3\n9010 1.32\n") << 0.0;
        QTest::newRow("two points, dE") << QByteArray("9000 1.3\n9010 1.32\n") << -2.0;
    }
    void shortFileAfterVictoreenLines()
    {
        QFETCH(QByteArray, shortFile);
        QFETCH(double, dE);
        QByteArray scan;
        // Writing 17 significant digits makes the text read back to the very same doubles.
        for (int e = 8900; e <= 9300; e++)
            scan += QByteArray::number(e) + " " + QByteArray::number(kEdge(e, 8980), 'g', 17) + "\n";
        // As a reference row holds its spectrum: shift on, dE as shift and energy correction.
        XafsSpectrum s;
        s.shiftOn = true;
        s.shift = dE;
        s.eCorr = dE;
        QVERIFY(s.load(write("scan.txt", scan)));
        // Fit type 0 fits Victoreen lines to the full scan; those lines are what the short file
        // has to reuse.
        s.analyze(0);
        QVERIFY(s.load(write("short.txt", shortFile)));
        s.analyze(0);
        // The kept lines must still be Victoreen lines, not joined ones.
        QVERIFY(s.pre.type == 0 && s.post.type == 0 && !s.pre.joined && !s.post.joined);

        // The lines evaluated in long double from their coefficients.
        auto line = [](const VictLine& v, long double e) {
            // The wavelength in ångström is hc / E. The line is c0 + c1 λ³ + c2 λ⁴, evaluated in
            // long double as a reference.
            const long double l = 12398.424360387684L / e;
            return v.c0 + (v.c1 + v.c2 * l) * l * l * l;
        };
        QCOMPARE(s.dblNormPreBase.count(), s.count());
        QCOMPARE(s.dblNormPost.count(), s.count());
        for (int k = 0; k < s.count(); k++) {
            // Each point is read at its energy minus dE, and the derived points carry that
            // corrected energy as their x.
            const long double e = s.points[k].x() - dE, mu = s.points[k].y();
            const long double pre = line(s.pre, e), post = line(s.post, e);
            const long double preBase = (mu - pre) / (post - pre), postBase = (mu - post) / (post - pre);
            // Read at wavelength 0 the lines would be their constants: far from the right value.
            QVERIFY(std::fabs(double(preBase - (mu - s.pre.c0) / (s.post.c0 - s.pre.c0))) > 0.01);
            QCOMPARE(s.dblNormPreBase.points[k].x(), double(e));
            QCOMPARE(s.dblNormPost.points[k].x(), double(e));
            // A relative tolerance of 1e-12 allows the double arithmetic to differ only in its
            // last bits.
            QVERIFY2(std::fabs(double(s.dblNormPreBase.points[k].y() - preBase))
                    <= 1e-12 * std::fabs(double(preBase)),
                qPrintable(QString::number(s.dblNormPreBase.points[k].y(), 'g', 17)));
            QVERIFY2(std::fabs(double(s.dblNormPost.points[k].y() - postBase))
                    <= 1e-12 * std::fabs(double(postBase)),
                qPrintable(QString::number(s.dblNormPost.points[k].y(), 'g', 17)));
        }
    }

    void textForm()
    {
        Spectrum raw;
        raw.append(100, 1);
        raw.append(101, 2);
        raw.append(102.5, 4);
        XafsSpectrum s;
        static_cast<Spectrum&>(s) = raw;
        // The correction of 2 only shows in the corrected form written further down.
        s.eCorr = 2;
        s.midx = 101.25;
        s.dMut = 0.5;
        s.pre.c0 = 1;
        s.pre.slope = 0.5;
        s.post.type = 0;
        s.post.c0 = 3;
        s.post.c1 = 1e-4;
        s.post.c2 = -2e-6;
        s.dblNormPreBase.append(100, 0.25);
        s.dblNormPreBase.append(101, 0.75); // one short: the third row reads 0

        QByteArray plain;
        s.writeText(&plain, false);
        QList<QByteArray> lines = plain.split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        // There are ten lines: the marker, midx, dMut, the two lines, a bare #, the column header,
        // and three rows.
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines[0], QByteArray("###Plomvexard::XafsSpectrum"));
        QCOMPARE(lines[1], QByteArray("# midx    : 101.25"));
        QCOMPARE(lines[2], QByteArray("# dMut    : 0.5"));
        QCOMPARE(lines[3], QByteArray("# pre   vic : 1 0.5 0 0"));
        QCOMPARE(lines[4], QByteArray("# poste vic : 3 0 0.0001 -2e-06"));
        QCOMPARE(lines[5], QByteArray("#"));
        QCOMPARE(lines[6], QByteArray("# x  double-normalized-pre-base y pre post"));
        // A row holds x, the pre-base value, y, the pre line and the post line. With c0 = 1 and
        // slope = 0.5 the pre line gives 1 + 0.5 × 100 = 51 at 100, and 52.25 at 102.5.
        QCOMPARE(lines[7], "100\t0.25\t1\t51\t" + QByteArray::number(s.post.valueAt(100), 'g', 6));
        QVERIFY(lines[9].startsWith("102.5\t0\t4\t52.25\t"));

        QByteArray corrected = "left over";
        // The earlier buffer contents are replaced, not appended to. Energies drop by the
        // correction of 2, so 100 becomes 98 and 102.5 becomes 100.5.
        s.writeText(&corrected, true);
        lines = corrected.split('\n');
        QCOMPARE(lines[0], QByteArray("###Plomvexard::XafsSpectrum"));
        QVERIFY(lines[7].startsWith("98\t0.25\t1\t51\t"));
        QVERIFY(lines[9].startsWith("100.5\t0\t4\t52.25\t"));

        const QString path = dir.filePath("saved.dat");
        QVERIFY(s.saveText(path, false));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        // saveText writes exactly the bytes that writeText produced.
        QCOMPARE(f.readAll(), plain);
        // Saving into a missing directory fails and leaves no file behind.
        QVERIFY(!s.saveText(dir.filePath("absent/saved.dat"), false));
        QVERIFY(!QFile::exists(dir.filePath("absent/saved.dat")));
    }

    void writtenFileReadsBack()
    {
        // The text form is itself a two-column file for the plain reader.
        Spectrum raw;
        for (int e = 8900; e < 9100; e++)
            raw.append(e, e < 9000 ? 0.1 : 1.1);
        const XafsSpectrum s(raw, "s", 1, 0, SuggestElm());
        const QString path = dir.filePath("round.dat");
        QVERIFY(s.saveText(path, false));
        XafsSpectrum back;
        // The plain reader skips the # lines and takes the first two columns, x and the pre-base
        // value. With flat lines at 0.1 and 1.1, that value is the same step scaled to 0 and 1, so
        // the mid point stays where it was.
        QVERIFY(back.loadAndAnalyze(path));
        QCOMPARE(back.count(), 200);
        QVERIFY(near(back.midx, s.midx, 1e-6));
    }
};

// The tests run without a QApplication object.
QTEST_APPLESS_MAIN(TestXafsSpectrumFile)
#include "tst_xafsspectrumfile.moc"
