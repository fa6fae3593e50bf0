#pragma once
// The spectrum at the cursor as a text block for other programs: a short header (which images,
// which point, which bins) and the spectrum's text, ended by a "---" line. It goes to the STARS
// server as one event line and to the plain TCP receiver as it is.

#include <QByteArray>
#include <QString>

class Client;
class Stars;

struct SpectrumBlockHeader {
    QString i1Name; // file of the first I1 image; empty when none is loaded
    QString i0Name;
    int curX = 0;
    int curY = 0;
    int vHWidth = 0; // view bin, the spectrum's own
    int vVWidth = 0;
    int aHWidth = 0; // analysis bin
    int aVWidth = 0;
};

// The header lines, the data unchanged, then "---"; every line ended by a line feed. A line
// break inside a file name is written as a blank, so that every header line stays one line.
QByteArray spectrumBlock(const SpectrumBlockHeader& header, const QByteArray& data);
// "SendXafsData BLOCK" with every line feed of the block turned into "|".
QString spectrumEventText(const QByteArray& block);

// The event to STARS when useStars is set, the block to the TCP receiver when the client's use
// flag is set; either, both or neither.
void sendSpectrumBlock(Stars& stars, bool useStars, Client& client, const QByteArray& block);
// The event "KIND NAME" announcing a saved file, from no sub-node.
void announceSaved(Stars& stars, const QString& kind, const QString& name);
