/*
 * Reads the customs tariff tables: descriptions, searches, fiscal data and units of commodity
 * codes, plus the conversion of a TARIC row into a record and the list of mentions. A description
 * gathers the lines of each prefix of a code, from two characters up; one ranged read fetches the
 * lines for a whole batch, and a single code goes through the same path as a batch of one. The
 * functions on a dao::Database do the work, and the overloads on an ArchivioDati dereference the
 * handle and forward. Failures differ by caller: description texts show a message box, fiscal data
 * and the two lists pass the error over, and the two searches let dao::Error through.
 */
#include "tariff/dati/AccessoDiretto.h"

#include "shared/dati/Registri.h"
#include "platform/dao/prefix.h"
#include "platform/forms/msgbox.h"
#include "platform/os/traccia.h"
#include "shared/accesso/DbAccess.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"

#include <algorithm>

namespace tariff {

namespace {

// The lines of every prefix of the codes, in one read over the range the prefixes span: from the
// smallest chapter to the greatest code (a prefix sorts before the codes it begins).
const QString SqlDescrizioneTaric =
    QStringLiteral("SELECT CODICE, Descrizione FROM TARICDES WHERE CODICE >= ? AND CODICE <= ? ORDER BY CODICE, progr");

// A code as the walk takes it: trimmed, at most 10 characters, compared as the index compares.
QString ChiaveWalk(const QString& codice) { return shared::TrimSpazi(codice).left(10).toUpper(); }

// The separator follows each line, the last one included, so a text that is not empty ends with
// it. A failed read gives the same empty text as a code without lines; the message box is what
// tells them apart.
QString UnisciRigheTaric(dao::Database& db, const QString& codice, const QString& separatore)
{
    try {
        const QStringList righe = RigheDescrizioneTaric(db, codice);
        QString testo;
        for (const QString& r : righe)
            testo += r + separatore;
        return testo;
    } catch (const dao::Error&) {
        forms::MsgBox(QStringLiteral("ERRORE IN APERTURA DESCRIZIONI TARIC"), forms::vbOKOnly);
        return {};
    }
}

QString TestoColonna(const dao::TextRow& r, int colonna) { return r.text(colonna); }

// One blank for an empty or blank text, as NullStr gives it.
QString BlancoSeVuoto(const QString& testo) { return shared::TrimSpazi(testo).isEmpty() ? QStringLiteral(" ") : testo; }

} // namespace

shared::ArchivioDati ApriArchivioTaric() { return dao::defaultWorkspace().openDatabase(shared::avvio.PercorsoTabdog); }

// Exact comparison of doubles is sound here, since both markers are whole numbers that a double
// holds exactly.
bool TassoMarcato(double tasso) { return tasso == MarcaIva8888 || tasso == MarcaIva9999; }

QString CompletaCodice(const QString& codice)
{
    // Ten zeros are appended whatever the length, so the cut at 10 both completes and shortens:
    // "0101" gives "0101000000", a 12-character code keeps its first ten, and a blank one becomes
    // ten zeros.
    return (shared::TrimSpazi(codice) + QStringLiteral("0000000000")).left(10);
}

namespace {

// The description lines of a code of TARICDES, as read.
struct VoceTaric {
    QString codice;    // as the walk compares it
    QStringList righe; // trimmed, in line order
};

// The lines of every prefix of `codici`, in one read over the range the prefixes span, grouped
// by code in the order of the index.
class VociTaric {
public:
    // A dao::Error raised by the read leaves the constructor, so a VociTaric that exists holds the
    // complete result.
    VociTaric(dao::Database& db, const QStringList& codici)
    {
        // Bounds of the single read, both empty until a usable code is met. For 0101210000 and
        // 0203110000 they end as "01" and "0203110000".
        QString da, a;
        for (const QString& c : codici) {
            const QString k = ChiaveWalk(c);
            // A key under two characters has no prefix that Percorri would look up, so it must not
            // widen the range.
            if (k.size() < 2)
                continue;
            // The lower bound is the two-character chapter and not the whole code, because the
            // shorter prefixes sort before the code and would otherwise be left out.
            if (da.isEmpty() || k.left(2) < da)
                da = k.left(2);
            if (k > a)
                a = k;
        }
        // No usable code: the query is skipped and the list of groups stays empty.
        if (da.isEmpty())
            return;
        db.readRows(SqlDescrizioneTaric, {da, a}, [&](const dao::TextRow& r) {
            // The stored code goes through the same normalisation as the code looked up; otherwise
            // the equality test in Percorri would miss it.
            QString codice = ChiaveWalk(TestoColonna(r, 0));
            // Comparing with the last group is enough because ORDER BY CODICE brings the rows of
            // one code together. The range also returns codes that are no prefix of those asked
            // for; they form groups that Percorri passes by.
            if (voci_.empty() || voci_.back().codice != codice)
                voci_.push_back({std::move(codice), {}});
            voci_.back().righe << shared::TrimSpazi(TestoColonna(r, 1));
            return true;
        });
    }

    const std::vector<VoceTaric>& voci() const { return voci_; }

    // `usa` called with the index of the group of each prefix of `codice` that has lines,
    // shortest prefix first; a group is found by a binary search.
    template <class Usa>
    void Percorri(const QString& codice, Usa usa) const
    {
        const QString k = ChiaveWalk(codice);
        // A full code such as 0101210000 is tried at nine lengths, from "01" to the ten
        // characters.
        for (int n = 2; n <= k.size(); ++n) {
            const QStringView prefisso = QStringView(k).left(n);
            // The binary search relies on voci_ being in ascending order of code, which comes from
            // the ORDER BY of the query. Changing that order, or the normalisation of the key,
            // breaks the lookup.
            const auto it =
                std::lower_bound(voci_.begin(), voci_.end(), prefisso,
                                 [](const VoceTaric& v, QStringView p) { return QStringView(v.codice) < p; });
            // lower_bound stops at the first group not smaller than the prefix, which may be
            // another code: with groups "01" and "0101", the prefix "010" lands on "0101" and must
            // be skipped.
            if (it != voci_.end() && QStringView(it->codice) == prefisso)
                usa(size_t(it - voci_.begin()));
        }
    }

private:
    // Filled by the constructor alone, so the indexes handed to `usa` stay valid as long as the
    // object lives.
    std::vector<VoceTaric> voci_;
};

} // namespace

// The result has one entry for each code asked, in the same order and with duplicates kept; a code
// without lines has an empty list. dao::Error passes to the caller.
std::vector<QStringList> RigheDescrizioniTaric(dao::Database& db, const QStringList& codici)
{
    const VociTaric lette(db, codici);
    std::vector<QStringList> righe(size_t(codici.size()));
    for (qsizetype i = 0; i < codici.size(); ++i)
        lette.Percorri(codici[i], [&](size_t v) { righe[size_t(i)] << lette.voci()[v].righe; });
    return righe;
}

QStringList RigheDescrizioneTaric(dao::Database& db, const QString& codice)
{
    // front() is valid because one code asked gives exactly one entry, even when it has no lines.
    return RigheDescrizioniTaric(db, {codice}).front();
}

std::vector<QStringList> PartiDescrizioniTaric(dao::Database& db, const QStringList& codici)
{
    // Sized before the try, so that the handler has one entry to go through for each code when the
    // read fails.
    std::vector<QStringList> parti(size_t(codici.size()));
    try {
        const VociTaric lette(db, codici);
        // Each code's lines joined once, each followed by one blank, and shared by the
        // descriptions it is part of.
        QStringList unite;
        // Runs parallel to voci(): the text at index v belongs to group v, which is why the index
        // given by Percorri serves for both.
        unite.reserve(qsizetype(lette.voci().size()));
        for (const VoceTaric& v : lette.voci())
            unite << v.righe.join(QLatin1Char(' ')) + QLatin1Char(' ');
        for (qsizetype i = 0; i < codici.size(); ++i)
            lette.Percorri(codici[i], [&](size_t v) { parti[size_t(i)] << unite[qsizetype(v)]; });
    } catch (const dao::Error&) {
        // Each row's description fails: the message for each, no parts.
        for (QStringList& p : parti) {
            forms::MsgBox(QStringLiteral("ERRORE IN APERTURA DESCRIZIONI TARIC"), forms::vbOKOnly);
            p.clear();
        }
    }
    return parti;
}

// The parts are joined with nothing between them, since each already ends with a blank. After a
// failure there is still one text for each code, all of them empty.
QStringList DescrizioniTaric(dao::Database& db, const QStringList& codici)
{
    QStringList testi;
    for (const QStringList& p : PartiDescrizioniTaric(db, codici))
        testi << p.join(QString());
    return testi;
}

QString DescrizioneTaric(dao::Database& db, const QString& codice)
{
    return UnisciRigheTaric(db, codice, QStringLiteral(" "));
}

// The replacement does not look again at what it has replaced, so three blanks in a row come out
// as two, and so do four. Blanks on either side of a line feed are not a pair and both stay.
QString DescrizioneGerarchica(dao::Database& db, const QString& codice)
{
    QString testo = UnisciRigheTaric(db, codice, QStringLiteral("\n"));
    // One pass, left to right: each pair of blanks becomes one.
    testo.replace(QStringLiteral("  "), QStringLiteral(" "));
    return testo;
}

std::vector<CodiceTrovatoTaric> CercaCodiciTaric(dao::Database& db, const QString& codice, int massimo, bool export_,
                                                 bool tutti, int limite)
{
    // The inner join drops a code whose unit has no row in UNISUPPL. From here on each "?" added
    // to the text needs its value appended to `valori` in the same order.
    QString sql = QStringLiteral("SELECT TARIC.CODICE, TARIC.IVAX, TARIC.DAZIOX, UNISUPPL.Descrizione AS IIuni "
                                 "FROM TARIC INNER JOIN UNISUPPL ON TARIC.UNISUPPL = UNISUPPL.Codice ");
    QVariantList valori;
    if (codice.size() < massimo) {
        // The codes beginning with the text typed (its wildcards match themselves); for export
        // only the subdivision 00. The range lets the index serve the search.
        const dao::PrefixRange campo = dao::prefixRange(codice);
        // Without an upper bound there is no range to state, and the LIKE below does all the
        // filtering.
        if (!campo.upper.isNull()) {
            sql += QStringLiteral("WHERE TARIC.CODICE >= ? AND TARIC.CODICE < ? AND ");
            valori << campo.lower << campo.upper;
        } else {
            sql += QStringLiteral("WHERE ");
        }
        sql += QStringLiteral("TARIC.CODICE LIKE ? ESCAPE '\\'");
        // For "0101" the pattern is "0101%" or, for export, "0101%00".
        valori << shared::EscapeLike(codice) + (export_ ? QStringLiteral("%00") : QStringLiteral("%"));
    } else {
        sql += QStringLiteral("WHERE TARIC.CODICE = ?");
        // An export code is typed without its subdivision: with `massimo` at 8, "01012100" is
        // looked up as "0101210000".
        valori << (export_ ? codice + QStringLiteral("00") : codice);
    }
    if (!tutti)
        sql += QStringLiteral(" AND Usata = 'T'");
    sql += QStringLiteral(" ORDER BY TARIC.CODICE LIMIT ?");
    valori << limite;

    std::vector<CodiceTrovatoTaric> codici;
    db.readRows(sql, valori, [&](const dao::TextRow& r) {
        codici.push_back({TestoColonna(r, 0), BlancoSeVuoto(TestoColonna(r, 1)), BlancoSeVuoto(TestoColonna(r, 2)),
                          TestoColonna(r, 3)});
        return true;
    });
    return codici;
}

QString ParolaDescrizione(const QString& testo)
{
    // The search starts at the second character, so a leading blank does not end the word: "carne
    // suina" gives "carne " and " carne suina" gives " carne ". The blank kept at the end makes
    // the search ask for a whole word ending.
    const int blank = testo.indexOf(QLatin1Char(' '), 1);
    return blank < 0 ? testo : testo.left(blank + 1);
}

std::vector<RigaDescrizioneTaric> CercaDescrizioniTaric(dao::Database& db, const QString& parola, int limite)
{
    std::vector<RigaDescrizioneTaric> righe;
    // One result for each matching line, so a code with several such lines appears several times.
    // EscapeLike keeps a "%" or "_" in the word from acting as a wildcard.
    db.readRows(QStringLiteral("SELECT CODICE, Descrizione FROM TARICDES WHERE Descrizione LIKE ? ESCAPE '\\' "
                               "ORDER BY Codice, progr LIMIT ?"),
                {QLatin1Char('%') + shared::EscapeLike(parola) + QLatin1Char('%'), limite}, [&](const dao::TextRow& r) {
                    righe.push_back({TestoColonna(r, 0), BlancoSeVuoto(TestoColonna(r, 1))});
                    return true;
                });
    return righe;
}

DatiFiscaliTaric LeggiDatiFiscali(dao::Database& db, const QString& codice)
{
    DatiFiscaliTaric d;
    try {
        db.readRows(QStringLiteral("SELECT TARIC.IVAX, TARIC.DAZIOX, UNISUPPL.Descrizione FROM TARIC INNER JOIN "
                                   "UNISUPPL ON TARIC.UNISUPPL = UNISUPPL.Codice WHERE TARIC.CODICE = ?"),
                    {CompletaCodice(codice)}, [&](const dao::TextRow& r) {
                        // A row that is found gives at least one blank in each text, while a code
                        // without a row leaves them empty, so the two cases can be told apart.
                        d.ivax = BlancoSeVuoto(TestoColonna(r, 0));
                        d.daziox = BlancoSeVuoto(TestoColonna(r, 1));
                        d.unita = BlancoSeVuoto(TestoColonna(r, 2));
                        // False ends the read after the first row; the other readers return true
                        // to go on.
                        return false;
                    });
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        // A fresh record is returned instead of `d`, so a read that breaks off cannot hand back
        // half-filled data.
        return {};
    }
    return d;
}

QStringList UnitaSupplementari(dao::Database& db)
{
    QStringList voci;
    try {
        db.readRows(QStringLiteral("SELECT CODICE, Descrizione FROM UNISUPPL WHERE CODICE > ' ' ORDER BY CODICE"), {},
                    [&](const dao::TextRow& r) {
                        voci << TestoColonna(r, 0) + QLatin1Char(' ') + TestoColonna(r, 1);
                        return true;
                    });
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        // Drops the units read before the failure: the list is complete or empty.
        voci.clear();
    }
    return voci;
}

std::vector<QStringList> PartiDescrizioniTaric(const shared::ArchivioDati& db, const QStringList& codici)
{
    // The handle is dereferenced without a test here and in the overloads below, so the caller
    // must pass one that holds a database.
    return PartiDescrizioniTaric(*db, codici);
}

QString DescrizioneGerarchica(const shared::ArchivioDati& db, const QString& codice)
{
    return DescrizioneGerarchica(*db, codice);
}

std::vector<CodiceTrovatoTaric> CercaCodiciTaric(const shared::ArchivioDati& db, const QString& codice, int massimo,
                                                 bool export_, bool tutti, int limite)
{
    return CercaCodiciTaric(*db, codice, massimo, export_, tutti, limite);
}

std::vector<RigaDescrizioneTaric> CercaDescrizioniTaric(const shared::ArchivioDati& db, const QString& parola,
                                                        int limite)
{
    return CercaDescrizioniTaric(*db, parola, limite);
}

DatiFiscaliTaric LeggiDatiFiscali(const shared::ArchivioDati& db, const QString& codice)
{
    return LeggiDatiFiscali(*db, codice);
}

QStringList UnitaSupplementari(const shared::ArchivioDati& db) { return UnitaSupplementari(*db); }

// The dates stay 0 here, unlike in LeggiRigaTariffa, which replaces a 0 with the default validity.
shared::RecordTaric TariffaVuota()
{
    shared::RecordTaric t;
    t.Inizio = 0;
    t.Scadenza = 0;
    return t;
}

LetturaTariffa LeggiRigaTariffa(const shared::RigaTabella& riga, bool export_)
{
    LetturaTariffa l;
    shared::RecordTaric& t = l.record;
    auto testo = [&](const char* campo) { return shared::NullStr(riga[QLatin1String(campo)]); };
    // A value that LeggiNumero does not accept counts as 0, which for the two dates then leads to
    // the default validity.
    auto numero = [&](const char* campo) {
        double n = 0;
        return shared::LeggiNumero(riga[QLatin1String(campo)], n) ? n : 0.0;
    };
    t.Codice = shared::TestoFisso(riga[QStringLiteral("CODICE")].toString(), 10);
    t.Descrizione = shared::TestoFisso(testo("Descrizione"), 43);
    t.Descrizione2 = shared::TestoFisso(testo("DESCRIZIONE2"), 43);
    t.Descrizione3 = shared::TestoFisso(testo("DESCRIZIONE3"), 43);
    t.UniSuppl = testo("UNISUPPL");
    t.Docum1S = testo("DOCUM1S");
    t.Docum1N = testo("DOCUM1N");
    t.Docum2S = testo("DOCUM2S");
    t.Docum2N = testo("DOCUM2N");
    t.Menzioni = testo(export_ ? "SMENZIONIEX" : "SMENZIONIIM");
    t.IVA = numero("IVA");
    t.Dazio = numero("DAZIO");
    // A stored 9999 gives a record rate of 0 and 9999 in ivaSalvata; an ordinary rate stays in the
    // record and leaves ivaSalvata at 0. The duty below follows the same rule.
    if (TassoMarcato(t.IVA)) {
        l.ivaSalvata = t.IVA;
        t.IVA = 0;
    }
    if (TassoMarcato(t.Dazio)) {
        l.dazioSalvato = t.Dazio;
        t.Dazio = 0;
    }
    t.Inizio = qint32(numero("Inizio"));
    t.Scadenza = qint32(numero("Scadenza"));
    // Tested after the conversion to a whole number, so a missing date and a stored 0 are treated
    // alike.
    if (t.Inizio == 0)
        t.Inizio = InizioPredefinito;
    if (t.Scadenza == 0)
        t.Scadenza = ScadenzaPredefinita;
    t.Usata = shared::TestoFisso(testo("Usata"), 1);
    return l;
}

std::optional<QStringList> ElencoMenzioniTaric()
{
    // The program's shared connection is used and not opened here; without it the result is
    // nullopt, as for a failed read.
    const auto& db = shared::avvio.DbDogana;
    if (!db)
        return std::nullopt;
    QStringList righe;
    try {
        db->readRows(QStringLiteral("SELECT MenzCodice, Menz31Descrizione1, Menz31Descrizione2, Menz31Descrizione3, "
                                    "Menz31Descrizione4, Menz31Descrizione5, Menz31Descrizione6, Menz31Descrizione7, "
                                    "Menz31Descrizione8, Menz44Descrizione1, Menz44Descrizione2, Menz44Descrizione3, "
                                    "Menz44Descrizione4, Menz44Descrizione5 FROM TabellaMenzioni "
                                    "WHERE MenzCodice > ' ' ORDER BY MenzCodice"),
                     {}, [&](const dao::TextRow& r) {
                         QString riga = shared::TestoFisso(r.text(0), 10) + QStringLiteral(" - ");
                         // Column 0 is the code, already placed, so the loop starts at 1. The
                         // texts are joined with nothing between them.
                         for (int i = 1; i < r.count(); ++i)
                             riga += shared::TrimSpazi(r.text(i));
                         righe << riga;
                         return true;
                     });
    } catch (const dao::Error& scartato) {
        SARVEL_ERRORE_IGNORATO(scartato);
        // nullopt keeps a failed read apart from an empty table, and discards the lines read
        // before the failure.
        return std::nullopt;
    }
    return righe;
}

} // namespace tariff
