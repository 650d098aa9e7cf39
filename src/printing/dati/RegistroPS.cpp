#include "printing/dati/RegistroPS.h"

#include "model/Campi.h"
#include "model/Modello.h"
#include "model/Testata.h"
#include "platform/dao/dao.h"
#include "platform/forms/msgbox.h"
#include "platform/os/traccia.h"
#include "shared/accesso/DbAccess.h"
#include "shared/dati/Maniglie.h"
#include "shared/dati/Registri.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/Orologio.h"
#include "shared/servizi/StatoRicerca.h"
#include "shared/servizi/StatoMessaggi.h"

#include <optional>

namespace printing {

namespace {

const QString kTitoloPS = QStringLiteral("PROCEDURA SEMPLIFICATA");

bool ModoCheNumera(const QString& modo) { return modo == QLatin1String("S") || modo == QLatin1String("I"); }

// The register series table on its code, open; nullptr when it cannot be opened.
dao::Recordset* ApriSerie()
{
    shared::ApriTabSerie();
    if (!shared::tabelleComuni.TabSerieAperta || !shared::tabelleComuni.RsSerieSemplificata)
        return nullptr;
    dao::Recordset* rs = shared::tabelleComuni.RsSerieSemplificata.get();
    rs->setIndex(QStringLiteral("primaria"));
    return rs;
}

bool Cerca(dao::Recordset& rs, const QString& codice)
{
    rs.seek(QStringLiteral("="), codice);
    return !rs.noMatch();
}

qint32 UltimoCarico(dao::Recordset& rs) { return rs.field("SspUltimoCarico").value().toInt(); }

// OK or Cancel on a missing series or group; true on OK.
bool ConfermaMancante(const QString& testo)
{
    shared::messaggi.RispostaMsgBox = forms::MsgBox(testo, forms::vbOKCancel + forms::vbExclamation, kTitoloPS);
    return shared::messaggi.RispostaMsgBox == forms::vbOK;
}

// `numero` right-aligned in `larghezza` characters; a longer number is kept whole, 0 is blank.
QString Numero(qint32 numero, int larghezza)
{
    const QString testo = numero ? QString::number(numero) : QString();
    return testo.size() >= larghezza ? testo : QString(larghezza - testo.size(), QLatin1Char(' ')) + testo;
}

QString PrimaParola(const QString& testo)
{
    const QString t = shared::TrimSpazi(testo);
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

// What the series table says of the register of a declaration's series.
struct Registro {
    enum class Esito { Trovato, SerieMancante, GruppoMancante };
    Esito esito = Esito::Trovato;
    QString codice;    // the register: the series, or its group
    qint32 ultimo = 0; // the register's last number; for a missing group, the series' own
    QString domanda;   // the question of a missing series or group
};

// The register of `serie`, read on `rs` (the series table on its code). A refusal of the database
// goes to the caller as dao::Error.
Registro LeggiRegistro(dao::Recordset& rs, const QString& serie)
{
    Registro r;
    if (!Cerca(rs, serie)) {
        r.esito = Registro::Esito::SerieMancante;
        r.domanda = QStringLiteral("REGISTRO P.S. ") + serie + QStringLiteral(" INESISTENTE");
        return r;
    }
    // The register is the series' own, or its group's; the series row is never written, so the
    // numbers given since its last number count too.
    r.codice = shared::RTrimSpazi(serie);
    r.ultimo = UltimoCarico(rs);
    const QString gruppo = shared::TrimSpazi(shared::NullStr(rs.field("SspGruppoCarico")));
    // A group of "." or anything that sorts before it stands for none.
    if (gruppo.isEmpty() || gruppo.compare(QLatin1String(".")) <= 0)
        return r;
    if (Cerca(rs, gruppo)) {
        r.codice = gruppo;
        r.ultimo = UltimoCarico(rs);
        return r;
    }
    r.esito = Registro::Esito::GruppoMancante;
    r.domanda = QStringLiteral("GRUPPO P.S. ") + gruppo + QStringLiteral(" INESISTENTE");
    return r;
}

QString ContestoPS(const model::ModelloAperto& aperto)
{
    shared::messaggi.TestoMessaggio =
        QStringLiteral("PROC. SEMPLIFICATA DELLA BOLLA ") + QString::number(aperto.modello.ChiaveModello);
    return shared::messaggi.TestoMessaggio;
}

// BolNumeroPS and BolDataPS of Testata into the header row, showing nothing: the report of a
// refusal comes back (the edit cancelled). What was written, over what the row held, into `dato`.
shared::Errore ScriviNumeroPS(model::ModelloAperto& aperto, const QString& contesto,
                              std::optional<NumeroPSDato>* dato = nullptr, const NumeroPSDato& prima = {})
{
    if (!aperto.tabelle.RsTestata)
        return {};
    dao::Recordset& rs = *aperto.tabelle.RsTestata;
    if (shared::Errore e = shared::ProvaEdit(rs, contesto))
        return e;
    const model::RecordTestata& t = aperto.modello.Testata;
    NumeroPSDato scritto = prima;
    try {
        scritto.numeroPrima = rs.field("BolNumeroPS").value();
        scritto.dataPrima = rs.field("BolDataPS").value();
        rs.field("BolNumeroPS").setValue(t.BolNumeroPS);
        rs.field("BolDataPS").setValue(t.BolDataPS);
    } catch (const dao::Error& e) {
        rs.cancelUpdate();
        return shared::ErroreAggiornamento(contesto, e);
    }
    shared::Errore errore = shared::ProvaUpdate(rs, contesto);
    if (!errore && dato) {
        scritto.numero = t.BolNumeroPS;
        scritto.data = t.BolDataPS;
        *dato = scritto;
    }
    return errore;
}

// The model's number and date before the print, for a give-back.
NumeroPSDato ModelloPrima(const model::RecordTestata& t)
{
    NumeroPSDato d;
    d.numeroModello = t.BolNumeroPS;
    d.dataModello = t.BolDataPS;
    return d;
}

} // namespace

void FissaDataStampa(DatiStampa& dati, const model::RecordTestata& t)
{
    QDate& riferimento = shared::ricerca.DataRiferimento;
    if (!riferimento.isValid() || riferimento == dao::zeroDate())
        riferimento = shared::Oggi();
    const QDate dichiarazione = t.BolDataDichiarazione;
    if (dichiarazione.isValid() && dichiarazione > riferimento)
        riferimento = dichiarazione;
    dati.DataStampa = riferimento.toString(QStringLiteral("dd/MM/yyyy"));
}

bool NumeraBollaPS(model::ModelloAperto& aperto, const QString& modoStampa, const QDate& dataStampa,
                   const std::function<bool()>& pronto, std::optional<NumeroPSDato>* dato)
{
    model::RecordTestata& t = aperto.modello.Testata;
    if (t.BolDFS.str() != QLatin1String("S"))
        return true;
    const bool senzaData = !t.BolDataPS.isValid() || t.BolDataPS == dao::zeroDate();
    if (t.BolNumeroPS != 0 && !senzaData)
        return true; // numbered already
    const NumeroPSDato prima = ModelloPrima(t);
    if (t.BolNumeroPS != 0) {
        // No question here: the sheet is made ready first, and only then is the date stored.
        if (pronto && ModoCheNumera(modoStampa) && !pronto())
            return false;
        if (senzaData)
            t.BolDataPS = dataStampa;
        if (SalvaNumeroPS(aperto, modoStampa, dato)) {
            if (dato && *dato)
                (*dato)->dataModello = prima.dataModello;
            return true;
        }
        t.BolDataPS = prima.dataModello;
        return false;
    }
    if (senzaData)
        t.BolDataPS = dataStampa;
    if (AssegnaNumeroPS(aperto, modoStampa, pronto, dato)) {
        if (dato && *dato)
            (*dato)->dataModello = prima.dataModello;
        return true;
    }
    t.BolDataPS = prima.dataModello;
    return false;
}

bool AssegnaNumeroPS(model::ModelloAperto& aperto, const QString& modoStampa, const std::function<bool()>& pronto,
                     std::optional<NumeroPSDato>* dato)
{
    model::RecordTestata& t = aperto.modello.Testata;
    const QString cumulativa = shared::TrimSpazi(t.BolCumulativa);
    if (!ModoCheNumera(modoStampa) || cumulativa == QLatin1String("*") || cumulativa == QLatin1String("A"))
        return true;
    const NumeroPSDato prima = ModelloPrima(t);
    t.BolNumeroPS = 1;
    dao::Recordset* rs = ApriSerie();
    if (!rs) {
        // The number 1 is printed, not stored.
        if (pronto && !pronto()) {
            t.BolNumeroPS = prima.numeroModello;
            return false;
        }
        return true;
    }
    const QString contesto = ContestoPS(aperto);
    // A missing series or group is asked about before the write transaction opens: while the
    // question stands no other program is held up. The register is read again under the write
    // lock; should it have changed so that another question is due, the transaction ends, the
    // question is asked and the numbering starts again.
    std::optional<Registro::Esito> chiesto;
    bool consenso = false;
    for (;;) {
        Registro registro;
        try {
            registro = LeggiRegistro(*rs, t.BolSeriePS);
        } catch (const dao::Error& e) {
            shared::ChiudiTabSerie();
            shared::messaggi.RispostaMsgBox = forms::MsgBox(e.description(), forms::vbOKOnly);
            return true;
        }
        if (registro.esito != Registro::Esito::Trovato && chiesto != registro.esito) {
            consenso = ConfermaMancante(registro.domanda);
            chiesto = registro.esito;
        }
        // Everything the sheet needs in hand once the questions are answered (its printer, its
        // job, its files), before anything is stored: a sheet that cannot go out takes no number.
        if (pronto && !pronto()) {
            shared::ChiudiTabSerie();
            t.BolNumeroPS = prima.numeroModello;
            return false;
        }
        // Chosen and stored in one write transaction: another program numbering in the same
        // register waits for its end and then finds this number among those given.
        bool daChiedere = false;
        shared::Errore errore;
        try {
            dao::Transaction transazione;
            registro = LeggiRegistro(*rs, t.BolSeriePS);
            if (registro.esito != Registro::Esito::Trovato && chiesto != registro.esito) {
                daChiedere = true; // rolled back: nothing written
            } else {
                t.BolNumeroPS = registro.esito == Registro::Esito::SerieMancante
                                    ? 1
                                    : model::NumeroPSPiuAlto(registro.codice, registro.ultimo) + 1;
                if (registro.esito == Registro::Esito::Trovato || consenso)
                    errore = ScriviNumeroPS(aperto, contesto, dato, prima);
                if (!errore)
                    transazione.commit();
            }
        } catch (const dao::Error& e) {
            errore = shared::ErroreAggiornamento(contesto, e);
        }
        if (daChiedere)
            continue;
        shared::ChiudiTabSerie();
        // Shown once the transaction has ended.
        if (!errore)
            return true;
        if (dato)
            dato->reset(); // rolled back: nothing stored
        t.BolNumeroPS = 0; // nothing given
        shared::messaggi.RispostaMsgBox = shared::MostraRapporto(errore);
        return false;
    }
}

bool SalvaNumeroPS(model::ModelloAperto& aperto, const QString& modoStampa, std::optional<NumeroPSDato>* dato)
{
    if (!ModoCheNumera(modoStampa))
        return true;
    const shared::Errore errore =
        ScriviNumeroPS(aperto, ContestoPS(aperto), dato, ModelloPrima(aperto.modello.Testata));
    shared::messaggi.RispostaMsgBox = shared::MostraRapporto(errore);
    return !errore;
}

void RestituisciNumeroPS(model::ModelloAperto& aperto, const NumeroPSDato& dato)
{
    if (!aperto.tabelle.RsTestata)
        return;
    dao::Recordset& rs = *aperto.tabelle.RsTestata;
    const QString contesto = ContestoPS(aperto);
    shared::Errore errore;
    bool ridato = false;
    try {
        dao::Transaction transazione;
        errore = shared::ProvaEdit(rs, contesto);
        if (!errore) {
            shared::ModificaInCorso modifica(rs);
            // Only what this print wrote: a number or date another program has stored since stays.
            if (rs.field("BolNumeroPS").value().toInt() == dato.numero &&
                model::campi::DataDi(rs.field("BolDataPS").value()) == dato.data) {
                rs.field("BolNumeroPS").setValue(dato.numeroPrima);
                rs.field("BolDataPS").setValue(dato.dataPrima);
                errore = shared::ProvaUpdate(rs, contesto);
                ridato = !errore;
            }
        }
        if (ridato)
            transazione.commit();
    } catch (const dao::Error& e) {
        ridato = false;
        errore = shared::ErroreAggiornamento(contesto, e);
    }
    if (ridato) {
        model::RecordTestata& t = aperto.modello.Testata;
        t.BolNumeroPS = dato.numeroModello;
        t.BolDataPS = dato.dataModello;
    }
    if (errore)
        shared::messaggi.RispostaMsgBox = shared::MostraRapporto(errore);
}

QString TestoRiquadroPS(const model::RecordTestata& t)
{
    const QString data = t.BolDataPS.toString(QStringLiteral("dd/MM/yy"));
    QString modello;
    if (dao::Recordset* rs = ApriSerie()) {
        try {
            if (Cerca(*rs, t.BolSeriePS))
                modello = shared::RTrimSpazi(shared::NullStr(rs->field("SspRiqA"), QString()));
        } catch (const dao::Error& scartato) {
            SARVEL_ERRORE_IGNORATO(scartato);
            modello.clear();
        }
        shared::ChiudiTabSerie();
    }
    if (shared::TrimSpazi(modello).isEmpty())
        return Numero(t.BolNumeroPS, 5) + QLatin1Char(' ') + PrimaParola(t.BolSeriePS) + QLatin1Char(' ') + data;

    // The number field: from the first "#" up to the first blank after it.
    QString testo = modello;
    const qsizetype inizio = testo.indexOf(QLatin1Char('#'));
    if (inizio >= 0) {
        qsizetype fine = testo.indexOf(QLatin1Char(' '), inizio);
        if (fine < 0)
            fine = testo.size();
        testo.replace(inizio, fine - inizio, Numero(t.BolNumeroPS, int(fine - inizio)));
    }
    // The date field: the first six "?" stand for the digits of the day, the month and the year.
    const QString cifre = t.BolDataPS.toString(QStringLiteral("ddMMyy"));
    qsizetype marchi[6];
    int trovati = 0;
    for (qsizetype i = 0; i < testo.size() && trovati < 6; ++i)
        if (testo.at(i) == QLatin1Char('?'))
            marchi[trovati++] = i;
    if (trovati == 6 && cifre.size() == 6)
        for (int k = 0; k < 6; ++k)
            testo[marchi[k]] = cifre.at(k);
    return testo;
}

void SommaTributoArticolo(DatiStampa& dati, const model::RecordTributi& r, int linea)
{
    if (linea < 1 || linea > model::LineeTributi)
        return;
    const QString codice = r.Bol47Tributo[linea].str();
    if (shared::TrimSpazi(codice).isEmpty())
        return;
    const QString pagamento = r.Bol47Pagamento[linea].str();
    double importo = 0;
    if (!shared::LeggiNumero(QVariant(r.Bol47Importo[linea].str()), importo))
        importo = 0;
    for (SlotTributo& s : dati.RiepilogoTributi) {
        if (shared::TrimSpazi(s.CodiceTributo).isEmpty()) {
            s.CodiceTributo = codice;
            s.ModoPagamento = pagamento;
            s.Importo = 0;
        }
        if (s.CodiceTributo == codice && s.ModoPagamento == pagamento) {
            s.Importo += importo;
            break;
        }
    }
    dati.TotaleTributi += importo;
}

void PulisciRiepilogoTributi(DatiStampa& dati)
{
    dati.RiepilogoTributi = {};
    dati.TotaleTributi = 0;
}

} // namespace printing
