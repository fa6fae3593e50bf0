#pragma once
// Small rules of the STARS and TCP links that need no socket: the key chosen by the server's
// first line, one message per written line, and the port numbers a connection may use.

#include <QString>

// The index of the key that answers the server's first line: the line read as a decimal 32-bit
// integer (surrounding white space allowed), taken modulo keyCount into 0 .. keyCount - 1 for
// every value, negative ones included. Not a number, or outside 32 bits, gives 0; so does a
// keyCount below 1.
int starsKeyIndex(const QString& firstLine, int keyCount);

// text with every CR and LF replaced by a blank, so that one send always writes one line.
QString singleLine(QString text);

// A decimal integer, 0 when text is not one.
int portFromText(const QString& text);
// Only 1 to 65535 names a port; anything else would wrap into another port when narrowed.
bool isPortNumber(int port);
