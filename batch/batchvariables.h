#pragma once
// The batch variables and the substitution of loop tokens and variables in arguments.

#include "loopcounter.h"

#include <QList>
#include <QString>
#include <QStringList>

// Ordered key-to-value table, keys compared exactly. A key is the variable's name between two
// dollar signs ("$A$"). Setting an existing key keeps its place; a new key goes to the end.
// Nothing is ever removed, and setting a key again does not grow the table, so a ":let" inside
// a long loop costs no memory.
class BatchVariables final
{
public:
    void set(const QString& key, const QString& value);
    // The value under key, or defaultValue when there is none.
    QString value(const QString& key, const QString& defaultValue = QString()) const;
    const QStringList& keys() const { return keys_; }
    const QStringList& values() const { return values_; }

private:
    QStringList keys_;
    QStringList values_;
};

// The key of variable name: "$name$".
QString variableKey(const QString& name);

// Rewrites arg in place: first every loop's token, in list order, then every variable's key,
// in key order; each occurrence is searched from the beginning of the argument again after
// every replacement, case-sensitively, also inside longer words. An empty token or key is
// never substituted. A replacement that brings its own token back would never end: the
// replacements of one token or key stop after maxSubstitutions, and no replacement is made
// once the argument holds maxSubstitutedLength characters or more.
void substituteArg(QString& arg, const QList<LoopCounter>& loops, const BatchVariables& variables);

constexpr int maxSubstitutions = 10000;
constexpr int maxSubstitutedLength = 64 * 1024;
