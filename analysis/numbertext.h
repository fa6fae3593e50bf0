#pragma once
// Numbers as text for the files the analysis writes.

// Room that shortestNumberText needs at its output.
constexpr int ShortestNumberMaxChars = 32;

// Writes the shortest text that reads back to the same double, laid out exactly as
// QString::number(v, 'g', QLocale::FloatingPointShortest) does (the shorter of the decimal and
// the exponent form, the decimal one on a tie), at a fraction of its cost. Returns the number
// of chars written (no terminating zero).
int shortestNumberText(double v, char* out);
