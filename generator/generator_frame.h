#pragma once

// The program body of the schema tool and its application frame: the parameters are read at
// start-up, the schema browser opens by itself, and "Pocetak" opens one more.

namespace generator {

// Runs the frame on the calling procedure thread; returns when it has closed.
void ProgramBody();

// The main window of the tool (schema_browser.cpp), on the calling thread.
void SchemaBrowser();

// Starts a schema browser on a thread of its own.
void startSchemaBrowser();

} // namespace generator
