#!/usr/bin/python3
"""Writes resources/Victoreen1.txt, the built-in table of absorption edges (hydrogen to uranium).

Run at development time only; the generated file is committed, so the build never needs xraylib.
Needs the Debian package python3-xraylib (edge energies of xraylib 4, in keV).

Layout of every element line, 21 items separated by blanks ("=" marks a value the table does
not give):
    symbol Z  K lambda C1 D1  LI lambda C2 D2  LII lambda C3 D3  LIII lambda C4 D4  lambdaM1 C5 D5
Energies in keV, wavelengths in angstrom (lambda = hc / E).

The lines of H, Fe, Cu and W carry Victoreen coefficients and are kept as they have always
stood in this table. No other coefficient is taken from anywhere: without a trustworthy source
at hand they stay "=" rather than being invented. The M1 group belongs to the coefficients of
the M region, so it is given only where those coefficients are.

Usage: tools/make_victoreen_table.py [output file]
"""

import os
import sys

import xraylib

HC_KEV_ANGSTROM = 12.398424360387684
LAST_Z = 92

LABELS = ("= Z K(keV) lambda C1 D1 LI(keV) lambda C2 D2 LII(keV) lambda C3 D3 "
          "LIII(keV) lambda C4 D4 lambda M1 (angstrom) C5 D5")

# Lines kept exactly as the table has always had them (items 1 to 20).
FIXED = {
    1: "1 = = 0.0127 0.00000466" + " =" * 15,
    26: "26 7.11326288 1.743 126 27.2 0.849 14.60355383 9.95 0.433 0.722 17.17232299 = = "
        "0.709 17.48718928 = = = = =",
    29: "29 8.98436029 1.38 176 48.3 1.1 11.27128836 15.6 0.779 0.954 12.99624444 = = "
        "0.935 13.26033925 = = = = =",
    74: "74 69.496 0.17840476 = = 12.096 1.0245 390 161 11.539 1.0746 338 129 10.197 1.2154 "
        "190 55.2 4.374 65.3 11.9",
}
# Edge energies (keV) kept for uranium; its wavelengths are computed like all others.
URANIUM_EDGES = (115.009, 21.762, 20.946, 17.158)

SHELLS = (xraylib.K_SHELL, xraylib.L1_SHELL, xraylib.L2_SHELL, xraylib.L3_SHELL)


def edge_energy(z, shell):
    """The edge energy in keV, None where xraylib has none."""
    try:
        e = xraylib.EdgeEnergy(z, shell)
    except ValueError:
        return None
    return e if e > 0 else None


def number(v, digits):
    return "=" if v is None else "%.*g" % (digits, v)


def element_line(z):
    symbol = xraylib.AtomicNumberToSymbol(z)
    if z in FIXED:
        return "%s %s" % (symbol, FIXED[z])
    if z == LAST_Z:
        edges = URANIUM_EDGES
    else:
        edges = tuple(edge_energy(z, s) for s in SHELLS)
    items = [symbol, str(z)]
    for e in edges:
        items.append(number(e, 6))
        items.append(number(None if e is None else HC_KEV_ANGSTROM / e, 8))
        items += ["=", "="]  # Victoreen coefficients C, D
    items += ["=", "=", "="]  # M1 wavelength, C5, D5
    return " ".join(items)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "Victoreen1.txt")
    lines = [LABELS] + [element_line(z) for z in range(1, LAST_Z + 1)]
    for line in lines[1:]:
        assert len(line.split(" ")) == 21, line
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
