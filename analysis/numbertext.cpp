/*
 * Writes a double as text into out and returns the character count, with no terminator added. It
 * picks the shorter of the shortest round-trip exponent form and the plain decimal spelling of the
 * same digits, and writes fixed words for NaN, the infinities and zero.
 */
#include "numbertext.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{

// Copies text without its terminator and returns its length.
int put(char* out, const char* text)
{
    const int n = static_cast<int>(std::strlen(text));
    std::memcpy(out, text, n);
    return n;
}

} // namespace

int shortestNumberText(double v, char* out)
{
    if (std::isnan(v))
        return put(out, "nan");
    if (std::isinf(v))
        return put(out, v > 0 ? "inf" : "-inf");
    if (v == 0) // also -0, which Qt writes without its sign
        return put(out, "0");

    // The shortest round-trip digits in exponent form: [-]d[.ddd]e<sign><at least 2 digits>.
    char sci[ShortestNumberMaxChars];
    const char* end = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
    const char* mant = sci[0] == '-' ? sci + 1 : sci;
    char digits[24];
    int n = 0;
    const char* e = mant;
    for (; *e != 'e'; ++e)
        if (*e != '.')
            digits[n++] = *e;
    int exp = 0;
    // The exponent digits start two characters past the 'e', after its sign.
    for (const char* c = e + 2; c < end; ++c)
        exp = exp * 10 + (*c - '0');
    if (e[1] == '-')
        exp = -exp;

    const int decpt = exp + 1; // digits before the decimal point
    const int sciLen = static_cast<int>(end - mant);
    // The plain form's length without the sign. For 0.00125: digits 125, n 3, exp -3, decpt -2,
    // length 2+2+3 = 7, against 8 for 1.25e-03. For 1200: decpt 4, length 4.
    const int decLen = decpt <= 0 ? 2 - decpt + n : (decpt >= n ? decpt : n + 1);
    char* o = out;
    if (mant != sci)
        *o++ = '-';
    // On a tie the plain form is written.
    if (decLen > sciLen) {
        std::memcpy(o, mant, sciLen);
        return static_cast<int>(o - out) + sciLen;
    }
    if (decpt <= 0) {
        *o++ = '0';
        *o++ = '.';
        std::memset(o, '0', -decpt);
        o += -decpt;
        std::memcpy(o, digits, n);
        o += n;
    } else if (decpt >= n) {
        std::memcpy(o, digits, n);
        o += n;
        std::memset(o, '0', decpt - n);
        o += decpt - n;
    } else {
        std::memcpy(o, digits, decpt);
        o += decpt;
        *o++ = '.';
        std::memcpy(o, digits + decpt, n - decpt);
        o += n - decpt;
    }
    return static_cast<int>(o - out);
}
