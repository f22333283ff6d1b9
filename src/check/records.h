// What a record is: whether each record a call was given can be of the kind
// its export takes (records.cpp says how that is told).
#pragma once

// Before the call: whether a record it was given cannot be what the export
// takes. The call is then not made, the watched call is marked refused and
// the finding says why.
bool record_refused();
