#pragma once
// Item tokenising shared by the image and error-point readers: items are separated by white
// space, an item that begins with a double quote runs to the next double quote.

#include <QString>

namespace textitems
{

// Puts the next item of text into item and returns the rest after it.
QString nextItem(const QString& text, QString& item);
// The text before the first "#" outside quotes (apostrophes and double quotes toggle quoting).
QString stripComment(const QString& line);

} // namespace textitems
