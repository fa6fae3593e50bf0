#pragma once
// The start-up steps that turn the recorded command line and configuration into the
// process-wide settings (globals.h). main runs them once, on the GUI thread, before any window
// or worker thread exists.

#include <QString>

class ConfigStore;

// The configuration file to read: defaultPath, replaced by the value of "-c" and then of
// "-config" when those options are present ("-config" wins). Used unchanged, so a relative
// name is relative to the working directory.
QString startupConfigPath(const ConfigStore& cfg, const QString& defaultPath);

// DataRoot from "DataRoot", then "-d"; BatchRoot from "BatchRoot", then "-br";
// ShowAnalyzer2Button from "ShowAnalyzer2Button", then "-showA2B" (true only for a value that
// reads as the integer 1); debugFlag set by "-dbg". Keys are matched exactly (case-sensitive);
// an option present without a value gives an empty value. Writes the start-up debug lines.
void applyStartupOptions(const ConfigStore& cfg);
