#pragma once

#include <QLabel>
#include <QStringList>

#include <initializer_list>

// The texts of every label of a form, sorted: the unnamed labels of a form at a glance.
inline QStringList labelTexts(const QWidget* form)
{
    QStringList texts;
    for (const QLabel* l : form->findChildren<QLabel*>())
        texts.append(l->text());
    texts.sort();
    return texts;
}

// A list of texts written as plain literals.
inline QStringList strings(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* s : items)
        list.append(QLatin1String(s));
    return list;
}
