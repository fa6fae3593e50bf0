#include "progresslog.h"

#include <QTest>

class TestProgressLog final : public QObject
{
    Q_OBJECT

private slots:
    void joinsTextsUnchanged()
    {
        PendingLog p;
        QVERIFY(p.isEmpty());
        for (const char* t : { "echo a", "end", "for i : N = 1\n", "", "next i : N = 2\n" })
            p.append(QString::fromUtf8(t));
        QCOMPARE(p.take(), QStringLiteral("echo aendfor i : N = 1\nnext i : N = 2\n"));
        QVERIFY(p.isEmpty());
        QCOMPARE(p.take(), QString());
    }

    // Of a long run, the last progressLogMaxLines line breaks and what follows the last one; the
    // text held meanwhile stays within twice that.
    void keepsTheLatestLines()
    {
        PendingLog p;
        const int lines = 5 * progressLogMaxLines + 3;
        for (int i = 0; i < lines; ++i) {
            p.append(QStringLiteral("echo %1").arg(i, 6));
            p.append(QStringLiteral("\n"));
            QVERIFY(p.size() <= 2 * progressLogMaxLines * 12 + 12);
        }
        p.append(QStringLiteral("echo x"));
        const QString text = p.take();
        QCOMPARE(text.count(QLatin1Char('\n')), progressLogMaxLines);
        QVERIFY(text.startsWith(QStringLiteral("echo %1\n").arg(lines - progressLogMaxLines, 6)));
        QVERIFY(text.endsWith(QStringLiteral("echo %1\necho x").arg(lines - 1, 6)));

        // Fewer breaks than the bound: nothing goes.
        p.append(QStringLiteral("a\nb\n"));
        QCOMPARE(p.take(), QStringLiteral("a\nb\n"));
    }

    // Long lines: the last progressLogMaxChars characters, never half a surrogate pair.
    void keepsTheLatestCharacters()
    {
        PendingLog p;
        QString all;
        for (int i = 0; i < 4; ++i) {
            const QString text
                = QString(int(progressLogMaxChars / 3), QChar(u'a' + i)) + QStringLiteral("\n");
            all += text;
            p.append(text);
            QVERIFY(p.size() <= 2 * progressLogMaxChars);
        }
        QCOMPARE(p.take(), all.right(progressLogMaxChars));

        // The cut would fall inside a pair: the whole pair goes.
        QString pairs;
        for (qsizetype i = 0; i < progressLogMaxChars / 2; ++i)
            pairs += QString::fromUtf8("\xF0\x9F\x98\x80");
        pairs += QStringLiteral("z");
        p.append(pairs);
        const QString kept = p.take();
        QCOMPARE(kept, pairs.mid(2));
        QVERIFY(kept.at(0).isHighSurrogate());
    }
};

QTEST_APPLESS_MAIN(TestProgressLog)
#include "tst_progresslog.moc"
