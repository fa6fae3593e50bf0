/*
 * Stores variables as two parallel lists searched by key. It substitutes loop tokens and then
 * variable keys into an argument, each repeatedly until none is left or a bound is reached.
 */
#include "batchvariables.h"

#include "batchlog.h"

#include <algorithm>

void BatchVariables::set(const QString& key, const QString& value)
{
    const qsizetype i = keys_.indexOf(key);
    if (i >= 0) {
        values_[i] = value;
        return;
    }
    keys_ << key;
    values_ << value;
}

QString BatchVariables::value(const QString& key, const QString& defaultValue) const
{
    const qsizetype i = keys_.indexOf(key);
    return i >= 0 ? values_.at(i) : defaultValue;
}

QString variableKey(const QString& name)
{
    return QStringLiteral("$%1$").arg(name);
}

namespace
{
void replaceFromStart(QString& arg, const QString& token, const QString& value)
{
    if (token.isEmpty())
        return;
    // Text before the occurrence just replaced held no token and is unchanged, so the search
    // from the beginning can start where a new occurrence could first overlap the inserted text.
    qsizetype from = 0;
    for (int count = 0;; ++count) {
        const qsizetype at = arg.indexOf(token, from);
        if (at < 0)
            return;
        // The bounds are checked only when another occurrence exists, so a substitution that
        // finishes never logs.
        if (count >= maxSubstitutions || arg.size() >= maxSubstitutedLength) {
            qCDebug(lcBatch).noquote()
                << QStringLiteral("substitution of %1 stopped after %2 replacements "
                                  "(%3 characters): its value brings it back")
                       .arg(token, QString::number(count), QString::number(arg.size()));
            return;
        }
        arg.replace(at, token.size(), value);
        // Resuming token.size()-1 characters before the insertion catches a token formed by
        // earlier text joined to the start of the value. For example, with token "$A$" found at 1,
        // the next search starts at max(0, 1-3+1) = 0.
        from = std::max<qsizetype>(0, at - token.size() + 1);
    }
}
} // namespace

void substituteArg(QString& arg, const QList<LoopCounter>& loops, const BatchVariables& variables)
{
    for (const LoopCounter& loop : loops)
        replaceFromStart(arg, loop.token, loop.current);
    const QStringList& keys = variables.keys();
    for (qsizetype i = 0; i < keys.size(); ++i)
        replaceFromStart(arg, keys.at(i), variables.values().at(i));
}
