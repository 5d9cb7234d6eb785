#pragma once

// The 100 stops of the vertical scroll bar of a browse whose sort key is numeric: stop 0 is
// the key of the first row, stop 99 the key of the last, the others evenly between.
//
//   SETUPREALSTOPS(first, last);
//   for (int i = 0; i < 100; ++i) stops[i] = NEXTREALSTOP();
//
// The state belongs to the calling thread, so browses on different threads never take each
// other's stops.

// Keeps the limits, sets the step to (high - low) / 99 and the count of stops handed out to 0.
void SETUPREALSTOPS(double low, double high);

// The next stop: the low limit first, the high limit exactly as the 100th, low + step * n for
// stop n otherwise (so a 101st call without a new setup gives low + 100 * step).
double NEXTREALSTOP();
