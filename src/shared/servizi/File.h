#pragma once
// Files and folders: existence tests, files opened by number with a Retry box on I/O errors,
// deletion with retries for a few seconds, and the folder browser.
#include <QString>
#include <functional>
#include <vector>

class QFile;

namespace os {
class FileMark;
struct FileIdentity;
} // namespace os

namespace shared {

// True when a file or folder matches the path (wildcards * and ? in the last part); an empty
// or blank path counts as existing. Never reports an error.
bool EsisteFile(const QString& percorso);
// True when the search finds a match: attribute mask 0 = files only, 16 = folders too. A path
// in double quotes loses them, also in the caller's variable. An error of the search goes to
// ErroreFile (Retry repeats it); giving up gives false.
bool EsisteArchivio(QString& percorso, int attributi);
inline bool EsisteArchivio(QString&& percorso, int attributi) { return EsisteArchivio(percorso, attributi); }
// Opens `nome` under `numero`: 1 output, 2 input, 3 append, 4 random (record length),
// 5 binary. With `conferma` not 0 it asks before replacing or creating. Nothing is written
// through a link: for every mode but input a link at the name is refused as an access error.
// The number when the file is open, 0 otherwise.
int ApriFile(const QString& nome, int numero, int modo, int lunghezzaRecord, int conferma);
// Opens a new file for output under `numero`, to be named `nome` only where nothing stands (a file,
// a folder or a link, never followed): when the name is taken the first free one of `nome`_1 to
// `nome`_99; `nome` becomes the name free now. A name ApriFile refuses is refused the same way. The
// number when the file is open, 0 after the file-error box (or, when all one hundred names are
// taken, a box that says so). The file is written unnamed and takes its name only when ChiudiFile
// finds it whole (os::NewFile): a program cut off while writing leaves nothing under the name. Its
// writes go to the disk at once: a failed one is kept (ErroreScrittura) and every later one fails
// too. With `daRimuovere` the file is one the program removes itself once used: it is named beside
// a mark held while it stands (ChiudiFile hands it over), so that a program ended before removing
// it leaves a file the next start clears (os::NewFile::setTemporary).
int CreaFileLibero(QString& nome, int numero, bool daRimuovere = false);
// Removes what a print cut off left beside `nome`, `nome`_1 to `nome`_99 (os::removeAbandonedParts):
// their hidden part-files, and a file under one of those names only where a mark of the program's
// proves it its own (an empty claim, a copy the print was to remove), unchanged, its program ended
// on this computer. An empty file with no such mark stays: it may be the user's, or one another
// program is about to fill (a later print takes the next name).
void RimuoviFileAbbandonati(const QString& nome);
// What prints cut off left in `cartella` under any print file's name (EXB, EXC and the key, their
// PDFs and viewer's "~" copies), as RimuoviFileAbbandonati (at start, for the names never printed
// again).
void RimuoviAvanziCartella(const QString& cartella);
// The file error of the first failed write to the file open under `numero` (made by
// CreaFileLibero), 0 when none failed.
int ErroreScrittura(int numero);
// The file open under `numero`, or nullptr.
QFile* FileAperto(int numero);
// Closes the file open under `numero` (nothing when none is). For a file made by CreaFileLibero:
// the file error number when a write, the sync, the close or the naming failed (the file is not
// whole and takes no name), else 0 with the name it took in `nome` (the first of the names free
// then), the file as written in `scritto` (only that file is ever deleted as the program's) and,
// for a file to be removed once used, its mark in `segno` (without it the mark goes now).
int ChiudiFile(int numero, QString* nome = nullptr, os::FileMark* segno = nullptr, os::FileIdentity* scritto = nullptr);
// Closes the file open under `numero` without keeping it: a file made by CreaFileLibero never
// takes its name.
void ScartaFile(int numero);
// The record length of the file open under `numero` for random access; 0 for any other.
int LunghezzaRecordFile(int numero);
// The numbers the files are open under, in increasing order.
std::vector<int> NumeriFileAperti();
// The box of a file error: 0 Retry, 2 given up, 3 not a file error of the table (no box).
int ErroreFile(int errore, const QString& nome);
// The box of a file error with OK only (an error outside the table: the access error).
void MostraErroreFile(int errore, const QString& nome);
// The file error number for an operating-system error `codice` (errno) on `percorso`.
int NumeroErroreFile(int codice, const QString& percorso);
// Deletes the files of the path's own folder whose name matches the path's last part
// (wildcards allowed), retrying for (wait + 1) units of about five seconds. A negative wait
// becomes 0. A path without a folder, or in the root folder, deletes nothing.
void CancellaFile(const QString& percorso, double& attesa);
inline void CancellaFile(const QString& percorso, double&& attesa) { CancellaFile(percorso, attesa); }
// Makes a folder of the program's own (its parent must exist) with the mode and the group of the
// data folder (avvio.CartellaDati), whatever the umask. True when it is a folder afterwards.
bool CreaCartella(const QString& cartella);

// For the tests; the reset of the program state gives back the defaults. One unit of the wait of
// CancellaFile in milliseconds (5000), and the milliseconds of a steady clock in place of the real
// one (CancellaFile reads it once at the start and once after each attempt).
void FissaAttesaCancellaFile(int millisecondi);
void FissaOrologioCancellaFile(std::function<qint64()> orologio);

} // namespace shared
