#pragma once
// The header of an energy-shift map file as its reader fills it. Every field is 0 and `valid`
// false until a header has been read; callers hand the reader a fresh record. The analyzer
// window reads `valid` alone (did the map load); the main window's reader and writer use the
// rest.

struct EMPHeader {
    bool valid = false; // the end marker and the Width, Height, Std Edge Energy and Spacing lines were read
    int xOffset = 0;
    int yOffset = 0;
    int width = 0;
    int height = 0;
    int binHalfW = 0;
    int binHalfH = 0;
    int areaX0 = 0;
    int areaX1 = 0;
    int areaY0 = 0;
    int areaY1 = 0;
    double stdEdgeEnergy = 0; // eV
    double spacing = 0; // crystal lattice spacing, in Å whatever the file's label says
};
