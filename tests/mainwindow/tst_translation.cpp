// The built-in Japanese translation: every message of the .ts file translated, placeholders
// and file-type patterns kept, value texts unchanged, and the compiled resource giving the same
// texts.

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>

namespace
{
struct Message {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// Streams the .ts XML and returns one Message per translation element, in file order, or an empty
// list when the file cannot be opened. Each message takes the text of the last name element read
// as its context. A message is added only when its translation element is reached, so its source
// must come before it.
QList<Message> readTs(const QString& path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The context carries over to every message that follows, up to the next name element.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starts a fresh entry so that a source or type from the previous message cannot leak
            // into this one.
            current = Message { context, QString(), QString(), QString() };
        } else if (xml.name() == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Read before readElementText, which moves the reader to the end element, where the
            // start element's attributes are no longer available.
            current.type = xml.attributes().value(QLatin1String("type")).toString();
            current.translation = xml.readElementText();
            messages.append(current);
        }
    }
    return messages;
}

// Collects every %1, %L2 or %n marker in the text, duplicates kept, and sorts them. A translation
// may then reorder the markers but must use the same ones. For example, both "%2 of %1" and "%1 /
// %2" give ["%1", "%2"].
QStringList placeholders(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("%(L?\\d+|n)"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    std::sort(found.begin(), found.end());
    return found;
}

// Texts that are values, not words: numbers, units in brackets, edge names and element symbols
// read the same in every language.
bool isValueText(const QString& source)
{
    // Matches plain signed numbers such as "-12.5" or "8984.36".
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9.]*$"));
    // Matches a whole bracketed unit such as "[eV]".
    static const QRegularExpression unit(QStringLiteral("^\\[[^\\]]*\\]$"));
    static const QStringList symbols { QStringLiteral("K"), QStringLiteral("L1"), QStringLiteral("L2"),
        QStringLiteral("L3"), QStringLiteral("Cu"), QStringLiteral("eV"), QStringLiteral("keV"),
        QStringLiteral("A"), QStringLiteral("deg") };
    return number.match(source).hasMatch() || unit.match(source).hasMatch() || symbols.contains(source);
}

// The patterns in the closing parentheses of a file-type filter ("Image File (*.png)"), empty
// for any other text: a translation names the type in its own words and keeps them.
QString filterPatterns(const QString& text)
{
    // Captures what lies inside a final parenthesis that starts with '*'. "Image File (*.png)"
    // gives "*.png", and "Any Files (* *.*)" gives "* *.*". Texts without one give an empty
    // string, so they compare equal and pass.
    static const QRegularExpression filter(QStringLiteral("\\((\\*[^()]*)\\)$"));
    return filter.match(text).captured(1);
}

// The .ts path comes from a build-time definition.
const QString tsPath = QStringLiteral(PLOMVEXARD_TS_FILE);
} // namespace

class TestTranslation final : public QObject
{
    Q_OBJECT

private slots:
    // Checks that the root element is TS for ja_JP. It also checks that more than 50 messages were
    // read, because readTs returns an empty list on an unreadable file and the data-driven tests
    // would then have no rows.
    void header()
    {
        QFile file(tsPath);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(tsPath));
        QXmlStreamReader xml(&file);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), QStringLiteral("TS"));
        QCOMPARE(xml.attributes().value(QLatin1String("language")).toString(), QStringLiteral("ja_JP"));
        QVERIFY(readTs(tsPath).size() > 50);
    }

    void messages_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("type");
        for (const Message& m : readTs(tsPath)) {
            // Tags each row as context/source, so a failure names the message.
            const QByteArray tag = (m.context + QLatin1Char('/') + m.source).toUtf8();
            QTest::newRow(tag.constData()) << m.context << m.source << m.translation << m.type;
        }
    }
    void messages()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, translation);
        QFETCH(QString, type);
        // Any type attribute (unfinished, vanished or obsolete) fails, and the message names it.
        QVERIFY2(type.isEmpty(), qPrintable(QStringLiteral("translation marked ") + type));
        QVERIFY(!translation.trimmed().isEmpty());
        QCOMPARE(placeholders(translation), placeholders(source));
        // Numbers, units and symbols must come through character for character.
        if (isValueText(source))
            QCOMPARE(translation, source);
        // Only the words before the parenthesis may change. A file dialog reads the patterns
        // inside it.
        QCOMPARE(filterPatterns(translation), filterPatterns(source));
    }

    // The file-type filters are named in Japanese, and a file dialog still reads their patterns
    // from them.
    void fileTypeFilters_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("patterns");
        // Each row gives the context and source as the application passes them to the translator,
        // and the patterns a dialog should extract from the translation.
        QTest::newRow("images") << "SelectImgDialog"
                                << "QMRN Files, IMG Files, Tiff Files (*.dat *.img *.tif *.tiff)"
                                << QStringList { "*.dat", "*.img", "*.tif", "*.tiff" };
        QTest::newRow("map") << "EShiftMapDialog"
                             << "Energy Shift Map File (*.emp)" << QStringList { "*.emp" };
        QTest::newRow("saved image") << "Saving"
                                     << "Image File (*.png)" << QStringList { "*.png" };
        QTest::newRow("reference spectrum") << "EOFSetup"
                                            << "XAFS Data File (*.dat)" << QStringList { "*.dat" };
        QTest::newRow("XAFS file") << "XafsFileSelect"
                                   << "XAFS Data File (*.dat)" << QStringList { "*.dat" };
        // A filter holding two patterns must split into both.
        QTest::newRow("any file") << "Saving"
                                  << "Any Files (* *.*)" << QStringList { "*", "*.*" };
        QTest::newRow("saved map as TIFF") << "Saving"
                                           << "Tiff File (*.tif)" << QStringList { "*.tif" };
        QTest::newRow("saved map as text") << "Saving"
                                           << "Data File (*.dat)" << QStringList { "*.dat" };
        QTest::newRow("spectra of every point") << "Saving"
                                                << "XAFS Spectra (*.dat)" << QStringList { "*.dat" };
        QTest::newRow("saved spectrum") << "XafsView"
                                        << "Data File (*.dat)" << QStringList { "*.dat" };
        QTest::newRow("batch file") << "BatchCtrl"
                                    << "Batch File (*.bat)" << QStringList { "*.bat" };
    }
    void fileTypeFilters()
    {
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QStringList, patterns);
        QTranslator translator;
        // Loads the compiled translation from the Qt resource, the form start-up uses, not the .ts
        // text.
        QVERIFY(translator.load(QStringLiteral(":Plomvexard_ja_JP")));
        const QString japanese
            = translator.translate(context.toUtf8().constData(), source.toUtf8().constData());
        QVERIFY(!japanese.isEmpty());
        QVERIFY2(japanese != source, qPrintable(japanese));
        // The filter's type name must be in Japanese, so the English word "File" must not remain.
        QVERIFY2(!japanese.contains(QLatin1String("File")), qPrintable(japanese));

        QFileDialog dialog;
        // The Qt dialog is forced so that its QFileSystemModel child exists and can be inspected.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // A second filter is added, so the check that the first one is selected is a real one.
        dialog.setNameFilters({ japanese, QStringLiteral("Any Files (* *.*)") });
        QCOMPARE(dialog.selectedNameFilter(), japanese);
        const QFileSystemModel* files = dialog.findChild<QFileSystemModel*>();
        QVERIFY(files);
        // The model's filters must be exactly the patterns parsed out of the Japanese text.
        QCOMPARE(files->nameFilters(), patterns);
    }

    // The batch window's texts read as its users know them.
    void batchWindow_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("japanese");
        // Each row pairs a source text with the wording the batch window must show for it.
        const char* rows[][2] = {
            { "BatchCtrl", "バッチコントロール" },
            { "Batch Cmds", "バッチ実行コマンド" },
            { "Progress Log", "バッチ実行状況ログ" },
            { "Load", "読込" },
            { "Save", "保存" },
            { "Clear", "コマンドクリア" },
            { "Clear Log", "ログクリア" },
            { "Exec.", "実行" },
            { "Stop", "中止" },
        };
        for (const auto& r : rows)
            QTest::newRow(r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
    }
    void batchWindow()
    {
        QFETCH(QString, source);
        QFETCH(QString, japanese);
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":Plomvexard_ja_JP")));
        // All of these texts live in the BatchCtrl context.
        QCOMPARE(translator.translate("BatchCtrl", source.toUtf8().constData()), japanese);
    }

    // The resource the start-up loads translates as the file says.
    void compiledResource()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(":Plomvexard_ja_JP")));
        // Counts the messages looked up, so that an empty .ts cannot pass without checking
        // anything.
        int checked = 0;
        for (const Message& m : readTs(tsPath)) {
            const QString got
                = translator.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData());
            // An identical translation is stored as none; the caller then shows the source.
            QCOMPARE(got.isEmpty() ? m.source : got, m.translation);
            ++checked;
        }
        QVERIFY(checked > 50);
        // One known text is checked directly. This catches a .ts and a resource that agree with
        // each other but are both wrong.
        QCOMPARE(translator.translate("Body", "Show Analyzer"), QStringLiteral("解析ウィンドウ表示"));
    }
};

// Runs every private slot in order, each data function before its test.
QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
