#pragma once
// The windows of other folders that the editor and detail windows open, wired in once the program
// state is at its start values (at start-up, and in a test after the reset).

namespace catalogue {

void CollegaFinestre();

} // namespace catalogue
