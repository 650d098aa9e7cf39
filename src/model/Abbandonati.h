#pragma once
// Models a run of the program created for a header window and left behind when it ended.

namespace model {

// A model created for a header window carries, until it is saved or deleted, a mark naming the
// run that created it (written in the creating transaction). At start the models whose run has
// ended on this computer without saving nor deleting them (killed, its display lost, its deletion
// refused while another program held the file) are deleted; a model another running program is
// creating is never touched. Errors are passed over (logged).
void RimuoviModelliAbbandonati();

} // namespace model
