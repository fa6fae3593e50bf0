#pragma once
// Settings of a file list that the window tests share.

#include <memory>

class Body;
class SelectDataFiles;

// The list's energies become 8000 eV + the file's number, evenly spaced by 1 eV, so every
// image shows which file of its request it came from.
void energiesByNumber(SelectDataFiles* list);

// A main window built after the globals and the configuration are reset, both of its file
// lists giving their energies by number.
std::unique_ptr<Body> bodyWithNumberedEnergies();
