#pragma once
// Total-I0 files for the window tests.

#include <QString>

class Body;

// In body's "Total I0 of I1" row, as the user does it: step 0 clicks Clear; any other step
// chooses in the row's dialog a file written into dir in the "9809" format, with n data lines
// whose I0 is level, rising smoothly to level·e^1.2 around line step: every spectrum built with
// it gets a second edge there. False when the file could not be written or the row does not
// name it.
bool chooseStepTotalI0File(Body& body, const QString& dir, int n, double level, int step);
