#pragma once
// libtiff writes its errors and warnings to stderr by default, interleaved across loader
// threads and out of reach of Qt's message handler.

// Sends libtiff's errors and warnings to the core log category at warning level, each as one
// line: "libtiff error" or "libtiff warning", the reporting function, the text. Call once at
// start-up, before the first image is read; calling it again changes nothing.
void installTiffMessageHandlers();
