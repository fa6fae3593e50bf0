#pragma once
// How the executor reads a batch command's arguments. Every reading is total: a text that is
// not of the kind reads as 0 (or false), a missing argument is the empty text, so no argument
// ever makes a command fail. Numbers are read in the C locale whatever the user's locale is.

#include <QString>
#include <QStringList>

class CmdLine;

// Kind i: a decimal integer with an optional sign; 0 when the text is not one or lies outside
// the signed 32-bit range.
int batchInt(const QString& text);
// Kind b: true exactly when the text reads as the integer 1 ("1", "01", "+1"); "true", "2" and
// the empty text are false.
bool batchFlag(const QString& text);
// Kind d: a finite double in the C locale; 0 for anything else, "nan", "inf" and values beyond
// the double range included, so no non-number reaches a field or a conversion to int.
double batchDouble(const QString& text);
// Kind NEW: "new" in any letter case.
bool batchIsNew(const QString& text);

// The arguments of one line read by position and kind. Kinds s (text) and f (file or
// directory name) are the text unchanged.
class CmdArgs final
{
public:
    explicit CmdArgs(const CmdLine& cmd);

    int count() const { return int(list.size()); }
    int i(int n) const { return batchInt(s(n)); }
    bool b(int n) const { return batchFlag(s(n)); }
    double d(int n) const { return batchDouble(s(n)); }
    QString s(int n) const { return list.value(n); }
    QString f(int n) const { return s(n); }
    bool isNew(int n) const { return batchIsNew(s(n)); }
    // Arguments from position n on, unchanged.
    QStringList from(int n) const { return n < count() ? list.mid(n) : QStringList(); }

private:
    QStringList list;
};
