#pragma once
// Every piece of process-wide state, in one place, with the threads that may touch it.
//
// Threads: the GUI thread; the analysis worker; the I1 and I0 image loaders; the batch
// interpreter. Start-up runs on the GUI thread before any other thread exists.
//
// - DataRoot, BatchRoot, ShowAnalyzer2Button, debugFlag (globals.h): written at start-up only
//   (initGlobals, then the configuration and the options); read by any thread afterwards.
// - LineColors, GreyLut, HeatLut (colortables.h): built at start-up only (initColorTables);
//   read by any thread afterwards.
// - ElementTable, UnitTable, EdgeNames (elementtables.h): constant; any thread.
// - EdgeTable, edgeTableCount (elementtables.h): filled once by loadVictoreenTable while the
//   main window is built, before the worker threads start; read by any thread afterwards.
// - theConfig, theMessagingConfig (configstore.h): filled at start-up; afterwards read and
//   appended to on the GUI thread only. The batch interpreter keeps a store of its own on its
//   thread.
// - theColorBar (colormapping.h): an atomic pointer, set and reset on the GUI thread (the
//   main window sets it; a bar that dies resets it). Other threads call only
//   theColorBar.snapshot(), one per image rendered.
// - The colour bar's limits, format, value range and painting: GUI thread only, asserted in
//   debug builds.
// - theErrPoints (errpoints.h): loaded and switched on the GUI thread; loader threads read it
//   through one snapshot per image.
// - AnalyzeProc::contAccess (one per worker): atomic; written by the GUI thread, read by the
//   analysis worker.
// - Qt's message handler and the log categories (corelog.h and the other <lib>log.h):
//   installed at start-up; any thread may log (debugWithTime too).
//
// Lifetime: the main window stops and joins every worker thread (WorkerThread's teardown)
// before its form, and with it theColorBar's bar, is destroyed. Nothing process-wide is
// released before the process ends.

#include "colormapping.h"
#include "colortables.h"
#include "configstore.h"
#include "elementtables.h"
#include "errpoints.h"
#include "globals.h"
