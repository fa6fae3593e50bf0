/*
 * Tests the element rows from their text list to their drawn marks. parseTargetElements turns a
 * target text into (z, edge, name) records, optionally selection-sorted. ElemCtrl is checked for
 * its grid layout, its defaults and its setElem lookup in the edge table, along with the number
 * formatting of its ratio and ROI fields. ElemCtrl::condInput and AElemsConds::background give the
 * records an element request reads. ElemRowMarks wraps a pointer to the live row list that
 * XafsView reads at every paint, so edits and removals show at the next grab.
 */
#include "aelemsconds.h"
#include "chcoord.h"
#include "elemctrl.h"
#include "elementtables.h"
#include "elemrowmarks.h"
#include "elemtargets.h"
#include "formtexts.h"
#include "xafsview.h"

#include <QGridLayout>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

// Compared as exact text with styleSheet(), so spacing and the trailing semicolon matter.
const QString Yellow = QStringLiteral("background-color: rgb(255, 255, 231);");

// mu 0 below `edge` and 1 from it on, one point per eV.
XafsSpectrum stepSpectrum(double from, double to, double edge)
{
    XafsSpectrum s;
    for (double e = from; e <= to; e += 1)
        s.append(e, e < edge ? 0.0 : 1.0);
    return s;
}

// Uses the first QGridLayout found in the form. It returns the widget's column only when the
// widget sits in grid row 0, and -1 for any other row.
int gridColumn(QWidget* form, QWidget* w)
{
    auto* grid = form->findChild<QGridLayout*>();
    int row = -1, col = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(w), &row, &col, &rs, &cs);
    return row == 0 ? col : -1;
}

} // namespace

class TestElemRows final : public QObject
{
    Q_OBJECT

private slots:
    // Loaded once before the tests that compare edge energies.
    void initTestCase() { loadVictoreenTable(); }

    // The target list: items, edge names, skipped items and the selection sort.
    void targetList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sort");
        QTest::addColumn<QList<int>>("zs");
        QTest::addColumn<QList<int>>("edges");
        QTest::addColumn<QStringList>("names");
        const QStringList cuFe { QStringLiteral("Cu-K"), QStringLiteral("Fe-K") };
        const QStringList feCu { QStringLiteral("Fe-K"), QStringLiteral("Cu-K") };
        QTest::newRow("blanks") << "Cu Fe" << false << QList<int> { 29, 26 } << QList<int> { 0, 0 } << cuFe;
        QTest::newRow("blanks sorted")
            << "Cu Fe" << true << QList<int> { 26, 29 } << QList<int> { 0, 0 } << feCu;
        QTest::newRow("comma") << "Cu,Fe" << false << QList<int> { 29, 26 } << QList<int> { 0, 0 } << cuFe;
        QTest::newRow("comma sorted")
            << "Cu,Fe" << true << QList<int> { 26, 29 } << QList<int> { 0, 0 } << feCu;
        // Blanks, tabs, commas and runs of them all separate items, and empty items are skipped. A
        // bare symbol becomes "<symbol>-K", and "LII" gives edge 2.
        QTest::newRow("commas and runs of blanks")
            << "  Cu ,,\tFe-LII " << false << QList<int> { 29, 26 } << QList<int> { 0, 2 }
            << QStringList { QStringLiteral("Cu-K"), QStringLiteral("Fe-LII") };
        QTest::newRow("L3") << "Pb-L3" << true << QList<int> { 82 } << QList<int> { 3 }
                            << QStringList { QStringLiteral("Pb-L3") };
        // The edge name is matched regardless of case, and the item is kept as typed for the name.
        // An unknown or empty edge name counts as K (edge 0).
        QTest::newRow("edge name in lower case") << "Pb-l3" << true << QList<int> { 82 } << QList<int> { 3 }
                                                 << QStringList { QStringLiteral("Pb-l3") };
        QTest::newRow("unknown edge is K") << "Pb-M1" << true << QList<int> { 82 } << QList<int> { 0 }
                                           << QStringList { QStringLiteral("Pb-M1") };
        QTest::newRow("empty edge name") << "Fe-" << true << QList<int> { 26 } << QList<int> { 0 }
                                         << QStringList { QStringLiteral("Fe-") };
        // These texts give no rows at all: a leading dash, an unknown symbol, a symbol in the
        // wrong case, or an empty text.
        QTest::newRow("leading dash") << "-K" << true << QList<int>() << QList<int>() << QStringList();
        QTest::newRow("no symbol") << "Xx" << true << QList<int>() << QList<int>() << QStringList();
        QTest::newRow("wrong case") << "cu" << true << QList<int>() << QList<int>() << QStringList();
        QTest::newRow("empty") << "" << true << QList<int>() << QList<int>() << QStringList();
        QTest::newRow("skipped among rows")
            << "Xx Fe -K Cu" << false << QList<int> { 26, 29 } << QList<int> { 0, 0 } << feCu;
        // Unsorted, rows keep the input order, including two rows with the same z.
        QTest::newRow("same z unsorted")
            << "Cu-K Cu-L3 Fe" << false << QList<int> { 29, 29, 26 } << QList<int> { 0, 3, 0 }
            << QStringList { QStringLiteral("Cu-K"), QStringLiteral("Cu-L3"), QStringLiteral("Fe-K") };
        // The selection sort swaps Fe with the first row.
        QTest::newRow("same z sorted")
            << "Cu-K Cu-L3 Fe" << true << QList<int> { 26, 29, 29 } << QList<int> { 0, 3, 0 }
            << QStringList { QStringLiteral("Fe-K"), QStringLiteral("Cu-L3"), QStringLiteral("Cu-K") };
    }
    void targetList()
    {
        QFETCH(QString, text);
        QFETCH(bool, sort);
        QFETCH(QList<int>, zs);
        QFETCH(QList<int>, edges);
        QFETCH(QStringList, names);
        // Only the parser is exercised here, with no form. z, edge and name are compared as three
        // lists.
        const QList<ElemTarget> rows = parseTargetElements(text, sort);
        QList<int> gotZ, gotEdge;
        QStringList gotName;
        for (const ElemTarget& t : rows) {
            gotZ.append(t.z);
            gotEdge.append(t.edge);
            gotName.append(t.name);
        }
        QCOMPARE(gotZ, zs);
        QCOMPARE(gotEdge, edges);
        QCOMPARE(gotName, names);
    }

    void rowForm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("rightAligned");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QStringList>("tip");
        const QStringList none;
        // The columns are the grid columns in row 0. The expected text is each field's default;
        // readOnly and alignment must match, and the style must equal the sheet text exactly.
        QTest::newRow("Name") << "Name" << 1 << "H" << true << false << Yellow << none;
        QTest::newRow("No") << "No" << 2 << "1" << true << true << Yellow << none;
        // Eng carries two stylesheet lines, and the later white background is the one that
        // applies.
        QTest::newRow("Eng") << "Eng" << 3 << "0.0" << false << true
                             << QStringLiteral("background-color: rgb(255, 255, 231);\n"
                                               "background-color: rgb(255, 255, 255);")
                             << QStringList { QStringLiteral("Expected Absorption Edge.") };
        QTest::newRow("PrePostDE") << "PrePostDE" << 7 << "20" << false << true << QString()
                                   << QStringList { QStringLiteral(
                                          "dmut is calculated as mu(E0+dE) - mu(E0-dE).") };
        QTest::newRow("Th") << "Th" << 9 << "0.5" << false << true << QString() << none;
        QTest::newRow("DMuT") << "DMuT" << 12 << "0.0" << true << true << Yellow << none;
        QTest::newRow("Ratio")
            << "Ratio" << 14 << "1.0" << true << true << Yellow
            << QStringList { QStringLiteral(
                   "Relative strength of the dmut against the dmut of selecte element as Target.") };
        QTest::newRow("DE")
            << "DE" << 17 << "0" << false << true << Yellow
            << QStringList { QStringLiteral(
                   "Position of the absorption edge, where the mut is ( mu(E0+dE) + mu(E0-dE) ) / 2.") };
        QTest::newRow("ROIs") << "ROIs" << 21 << "7000" << false << true << QString()
                              << QStringList { QStringLiteral("Start position of the ROI.") };
        QTest::newRow("ROIe") << "ROIe" << 22 << "7005" << false << true << QString()
                              << QStringList { QStringLiteral("End position of the ROI.") };
        QTest::newRow("ThDMut") << "ThDMut" << 25 << "0.1" << false << true << QString()
                                << QStringList { QStringLiteral("Threshold value of the dmut."),
                                       QStringLiteral("When the dmut is less than the Threshold, most of the "
                                                      "values (ROI, dmut,...) is set at BG Val.") };
        QTest::newRow("ROI") << "ROI" << 27 << "0" << false << true << Yellow
                             << QStringList { QStringLiteral("ROI Value") };
        QTest::newRow("NROI") << "NROI" << 28 << "0" << false << true << Yellow
                              << QStringList { QStringLiteral(
                                     "Normalized ROI value calculated as ROI / dmut.") };
        QTest::newRow("StdRatio") << "StdRatio" << 31 << "1.0" << false << true << QString() << none;
    }
    void rowForm()
    {
        QFETCH(QString, name);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(bool, readOnly);
        QFETCH(bool, rightAligned);
        QFETCH(QString, style);
        QFETCH(QStringList, tip);
        ElemCtrl row;
        auto* e = row.findChild<QLineEdit*>(name);
        QVERIFY(e);
        // Fields are checked by their position in the grid, not by tab order.
        QCOMPARE(gridColumn(&row, e), column);
        QCOMPARE(e->text(), text);
        QCOMPARE(e->isReadOnly(), readOnly);
        QCOMPARE(bool(e->alignment() & Qt::AlignRight), rightAligned);
        // Name is also horizontally centred in addition to the shared alignment check.
        if (name == QLatin1String("Name"))
            QVERIFY(e->alignment() & Qt::AlignHCenter);
        QCOMPARE(e->styleSheet(), style);
        // An empty tip list means the field has no tooltip at all. Otherwise each paragraph must
        // appear HTML-escaped inside its own <p> element.
        QCOMPARE(e->toolTip().isEmpty(), tip.isEmpty());
        for (const QString& p : tip)
            QVERIFY2(
                e->toolTip().contains(QStringLiteral("<p>%1</p>").arg(p.toHtmlEscaped())), qPrintable(p));
    }

    void rowFrameAndMembers()
    {
        ElemCtrl row;
        // Frame title, size, shape and labels are fixed form properties.
        QCOMPARE(row.windowTitle(), QStringLiteral("Frame"));
        QCOMPARE(row.size(), QSize(1654, 27));
        QCOMPARE(row.frameShape(), QFrame::NoFrame);
        QCOMPARE(row.MainTarget->text(), QStringLiteral("Target"));
        QCOMPARE(gridColumn(&row, row.MainTarget), 0);
        QCOMPARE(row.RatioLabel->text(), QStringLiteral("Ratio"));
        QCOMPARE(row.NoNeg->text(), QStringLiteral("No Neg"));
        QVERIFY(row.NoNeg->isChecked());
        QVERIFY(row.NoNeg->toolTip().contains(
            QStringLiteral("When the ROI is negative, the BG value is used instead of the calculated one.")));
        QCOMPARE(row.Use->text(), QStringLiteral("Use"));
        QVERIFY(row.Use->isChecked());
        QCOMPARE(gridColumn(&row, row.Show), 34);
        QCOMPARE(row.Show->text(), QStringLiteral("Show"));
        // Six separator frames whose object names begin with "line".
        QCOMPARE(row.findChildren<QFrame*>(QRegularExpression(QStringLiteral("^line"))).size(), 6);

        // Before setElem the row holds zero z and edge and unit ratios.
        QCOMPARE(row.z, 0);
        QCOMPARE(row.edge, 0);
        QCOMPARE(row.dMut, 0.0);
        QCOMPARE(row.ratio, 1.0);
        QCOMPARE(row.stdRatio, 1.0);
        QCOMPARE(row.mp, 0.0);
        QCOMPARE(row.mm, 0.0);
        const QStringList names = strings({ "Elem Ctrl 0", "Elem Ctrl N", "Elem Ctrl MP", "Elem Ctrl MM",
            "Elem Ctrl DE", "Elem Ctrl ROI", "Elem Ctrl NROI" });
        // The loop reads names[i] up to ElemMapCount, so the list must hold that many names in map
        // order. Until setElem or setName runs, the names carry no element prefix.
        for (int i = 0; i < ElemMapCount; i++)
            QCOMPARE(row.maps[i].name, names[i]);
    }

    // Elements or edges outside the edge table show "0" and read nothing outside it.
    void setElem_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<int>("edge");
        QTest::addColumn<QString>("eng");
        QTest::newRow("Cu K") << 29 << 0 << "8984.36";
        QTest::newRow("Cu LIII") << 29 << 3 << "935";
        QTest::newRow("Fe K") << 26 << 0 << "7113.26";
        // z and edge index the edge table. Any index outside it, including the last table row and
        // an edge of 4, shows "0" for Eng.
        QTest::newRow("last row of the table") << EdgeTableRows - 1 << 0 << "0";
        QTest::newRow("z past the table") << EdgeTableRows << 0 << "0";
        QTest::newRow("huge z") << std::numeric_limits<int>::max() << 0 << "0";
        QTest::newRow("negative z") << -1 << 0 << "0";
        QTest::newRow("edge 4") << 29 << 4 << "0";
        QTest::newRow("edge -1") << 29 << -1 << "0";
    }
    void setElem()
    {
        QFETCH(int, z);
        QFETCH(int, edge);
        QFETCH(QString, eng);
        ElemCtrl row;
        // No shows z even when z is out of range. The name prefixes every map name as "<name> Elem
        // Ctrl ...", and setName renames all maps again.
        row.setElem(z, edge, QStringLiteral("Cu-K"));
        QCOMPARE(row.z, z);
        QCOMPARE(row.edge, edge);
        QCOMPARE(row.No->text(), QString::number(z));
        QCOMPARE(row.Eng->text(), eng);
        QCOMPARE(row.Name->text(), QStringLiteral("Cu-K"));
        QCOMPARE(row.maps[ElemMapJump].name, QStringLiteral("Cu-K Elem Ctrl 0"));
        QCOMPARE(row.maps[ElemMapNROI].name, QStringLiteral("Cu-K Elem Ctrl NROI"));
        row.setName(QStringLiteral("Fe-K"));
        QCOMPARE(row.Name->text(), QStringLiteral("Fe-K"));
        QCOMPARE(row.maps[ElemMapRatio].name, QStringLiteral("Fe-K Elem Ctrl N"));
        QCOMPARE(row.maps[ElemMapMP].name, QStringLiteral("Fe-K Elem Ctrl MP"));
        QCOMPARE(row.maps[ElemMapMM].name, QStringLiteral("Fe-K Elem Ctrl MM"));
        QCOMPARE(row.maps[ElemMapDE].name, QStringLiteral("Fe-K Elem Ctrl DE"));
        QCOMPARE(row.maps[ElemMapROI].name, QStringLiteral("Fe-K Elem Ctrl ROI"));
    }

    void standardRatio()
    {
        ElemCtrl row;
        row.ratio = 0.25;
        // setStd copies the current ratio into both the stdRatio field and its text.
        row.setStd();
        QCOMPARE(row.StdRatio->text(), QStringLiteral("0.25"));
        QCOMPARE(row.stdRatio, 0.25);

        const auto edit = [&](const QString& text) {
            row.StdRatio->setText(text);
            // Emitting editingFinished directly runs the row's slot without needing focus or key
            // events.
            emit row.StdRatio->editingFinished();
        };
        edit(QStringLiteral("2"));
        QCOMPARE(row.StdRatio->text(), QStringLiteral("2"));
        QCOMPARE(row.stdRatio, 2.0);
        edit(QStringLiteral("1.23456789"));
        // The text is rewritten to six significant digits, while stdRatio keeps the full parsed
        // value.
        QCOMPARE(row.StdRatio->text(), QStringLiteral("1.23457"));
        QCOMPARE(row.stdRatio, 1.23456789);
        edit(QStringLiteral("abc"));
        // A text that is not a number becomes 0 in both the value and the text.
        QCOMPARE(row.StdRatio->text(), QStringLiteral("0"));
        QCOMPARE(row.stdRatio, 0.0);
    }

    void roiTexts_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("text");
        // The expectations agree with a text cut to at most five characters. 0.0123456 shows as
        // "0.012", 1.23456e-05 as "1.234" with its exponent lost, and 123456.7 as "12345".
        QTest::newRow("small") << 0.0123456 << "0.012";
        QTest::newRow("short") << 12.5 << "12.5";
        QTest::newRow("exponent cut") << 1.23456e-05 << "1.234";
        QTest::newRow("negative") << -0.5 << "-0.5";
        QTest::newRow("six digits") << 123456.7 << "12345";
        QTest::newRow("not a number") << std::nan("") << "nan";
    }
    void roiTexts()
    {
        QFETCH(double, v);
        QFETCH(QString, text);
        ElemCtrl row;
        row.setROI(v);
        QCOMPARE(row.ROI->text(), text);
        // setROI writes only ROI; NROI keeps its default "0" until setNROI.
        QCOMPARE(row.NROI->text(), QStringLiteral("0"));
        row.setNROI(v);
        QCOMPARE(row.NROI->text(), text);
    }

    // What a row and the background form give to an element request; a text that is not a
    // number gives 0, and the fields that belong to no record change nothing.
    void requestRecords()
    {
        ElemCtrl row;
        row.setElem(29, 0, QStringLiteral("Cu-K"));
        row.PrePostDE->setText(QStringLiteral("15"));
        row.ThDMut->setText(QStringLiteral("0.05"));
        row.ROIs->setText(QStringLiteral("9000"));
        row.ROIe->setText(QStringLiteral("9010.5"));
        row.Th->setText(QStringLiteral("7"));
        row.Use->setChecked(false);
        // e0 comes from the Eng text that setElem filled (8984.36 for Cu K). The other fields of
        // the record come from their own texts.
        ElemCondInput in = row.condInput();
        QCOMPARE(in.e0, 8984.36);
        QCOMPARE(in.dE, 15.0);
        QCOMPARE(in.thDMut, 0.05);
        QCOMPARE(in.roiFrom, 9000.0);
        QCOMPARE(in.roiTo, 9010.5);
        QVERIFY(in.noNeg);

        row.Eng->setText(QStringLiteral("x"));
        row.PrePostDE->setText(QString());
        row.NoNeg->setChecked(false);
        in = row.condInput();
        QCOMPARE(in.e0, 0.0);
        QCOMPARE(in.dE, 0.0);
        QVERIFY(!in.noNeg);

        AElemsConds conds;
        QCOMPARE(conds.windowTitle(), QStringLiteral("Analyze Elems Conditions"));
        QCOMPARE(conds.size(), QSize(916, 41));
        // The background form defaults to 0 for dmut, dmut-Ratio and dE, and to -1 for ROI and
        // NROI.
        QCOMPARE(conds.BGVDMut->text(), QStringLiteral("0"));
        QCOMPARE(conds.BGVDMutR->text(), QStringLiteral("0"));
        QCOMPARE(conds.BGVDE->text(), QStringLiteral("0"));
        QCOMPARE(conds.BGVROI->text(), QStringLiteral("-1"));
        QCOMPARE(conds.BGVNROI->text(), QStringLiteral("-1"));
        QVERIFY(conds.BGVROI->alignment() & Qt::AlignRight);
        QCOMPARE(gridColumn(&conds, conds.BGVDMut), 2);
        QCOMPARE(gridColumn(&conds, conds.BGVNROI), 10);
        // labelTexts gives the label texts in the order compared here, which is not the grid
        // order.
        QCOMPARE(labelTexts(&conds), strings({ "BG Values : ", "NROI", "ROI", "dE", "dmut", "dmut-Ratio" }));

        ElemsBackground bg = conds.background();
        QCOMPARE(bg.bgDMut, 0.0);
        QCOMPARE(bg.bgDE, 0.0);
        QCOMPARE(bg.bgROI, -1.0);
        QCOMPARE(bg.bgNROI, -1.0);
        conds.BGVDMut->setText(QStringLiteral("0.5"));
        conds.BGVDMutR->setText(QStringLiteral("9"));
        conds.BGVDE->setText(QStringLiteral("-2"));
        conds.BGVROI->setText(QStringLiteral("none"));
        conds.BGVNROI->setText(QStringLiteral("3e2"));
        // The background record has no field here for BGVDMutR. "none" reads as 0 and "3e2" as
        // 300, since exponent notation is accepted.
        bg = conds.background();
        QCOMPARE(bg.bgDMut, 0.5);
        QCOMPARE(bg.bgDE, -2.0);
        QCOMPARE(bg.bgROI, 0.0);
        QCOMPARE(bg.bgNROI, 300.0);
    }

    // The spectrum window reads the rows at every paint; a row whose Eng is not a number is
    // marked at 0, and a row taken out of the list is never read again.
    void elementMarksOnTheSpectrumWindow()
    {
        QList<ElemCtrl*> rows;
        auto a = std::make_unique<ElemCtrl>();
        auto b = std::make_unique<ElemCtrl>();
        a->setName(QStringLiteral("A-K"));
        a->Eng->setText(QStringLiteral("-50"));
        b->setName(QStringLiteral("B-K"));
        b->Eng->setText(QStringLiteral("not a number"));
        rows = { a.get(), b.get() };
        // The marks hold a pointer to this list, not a copy, so later changes to rows are seen at
        // the next read.
        ElemRowMarks marks(&rows);

        const QList<ElementMark> got = marks.elementMarks();
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0].energy, -50.0);
        QCOMPARE(got[0].name, QStringLiteral("A-K"));
        QCOMPARE(got[1].energy, 0.0);
        QCOMPARE(got[1].name, QStringLiteral("B-K"));

        XafsView view;
        view.setXafsSpectrum(stepSpectrum(-100, 100, 60));
        view.elemRows = &marks;
        view.show();
        ChCoord c;
        // Rebuilds the screen-to-data mapping from the widget's current size and view range before
        // each grab, so redAt addresses the same coordinates the paint used.
        const auto grab = [&] {
            c.setScreenRect(0, view.Xafs->height(), view.Xafs->width(), 0);
            c.applyMargins();
            c.setRealRange(view.viewXFrom(), 0, view.viewXTo(), 1);
            return view.Xafs->grab().toImage();
        };
        // Tests one pixel at the mark's energy, 3 pixels below data height 0.75, for pure red.
        const auto redAt = [&](const QImage& img, double energy) {
            return img.pixel(int(c.realToScreenX(energy)), int(c.realToScreenY(0.75)) + 3) == qRgb(255, 0, 0);
        };
        const QImage both = grab();
        QVERIFY(redAt(both, -50));
        QVERIFY(!redAt(both, -25));

        // Row b, taken out and deleted: a read of it would be a use after free. Its mark is the
        // one at 0 (under the axis tick there), with its name beside it: every pixel that changes
        // lies near 0.
        rows.removeLast();
        b.reset();
        const QImage onlyA = grab();
        QVERIFY(redAt(onlyA, -50));
        const double x0 = c.realToScreenX(0);
        // Every pixel that differs between the grabs must lie within 25 pixels of x for energy 0.
        // At least one must differ, which shows the mark at 0 really disappeared.
        int changed = 0;
        for (int y = 0; y < both.height(); y++) {
            for (int x = 0; x < both.width(); x++) {
                if (both.pixel(x, y) != onlyA.pixel(x, y)) {
                    changed++;
                    QVERIFY2(std::fabs(x - x0) <= 25, qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                }
            }
        }
        QVERIFY(changed > 0);

        // An edited field shows at the next paint.
        a->Eng->setText(QStringLiteral("-25"));
        const QImage moved = grab();
        QVERIFY(redAt(moved, -25));
        QVERIFY(!redAt(moved, -50));

        // An empty list gives no marks and nothing red at -25. The list is cleared before the row
        // is deleted, as it was for b.
        rows.clear();
        a.reset();
        QVERIFY(marks.elementMarks().isEmpty());
        QVERIFY(!redAt(grab(), -25));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestElemRows)
#include "tst_elemrows.moc"
