/*
 * Gives ManutenzioneRecord what it needs to maintain the branches: the layout, a table tying boxes
 * to fields, the checks, the error texts and the values to write. The same table rows show a
 * record in the boxes, check what is typed and collect the values for a save. The seat box holds a
 * branch code; its description is looked up and shown in txtSede, which is not saved. Box numbers
 * double as error numbers, so a failed check leads straight to its text in TestoErrore.
 */
#include "parties/AggFiliali.h"

#include "shared/accesso/Clienti.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/Formato.h"
#include "shared/servizi/StatoAvvio.h"

namespace parties {

namespace {

// The six fields naming the branch that invoices, keeps the accounts and takes the transfers:
// all of them the seat.
const char* const kCampiSede[] = {"FilCodiceSede",
                                  "FilChiFattura",
                                  "FilChiFaContabilita",
                                  "FilAChiTrasferiscoDogana",
                                  "FilAchiTrasferiscoDocumenti",
                                  "FilAchiTrasferiscoFatture",
                                  "FilAChiTrasferiscoContabilita"};

ManutenzioneRecord::Membro MembroFiliali()
{
    ManutenzioneRecord::Membro m = ManutenzioneRecord::MembroAnagrafico(
        QStringLiteral("AggFiliali"), QStringLiteral("TabellaFiliale"), QStringLiteral("FilFiliale"), 2,
        QStringLiteral("FILIALI"), QStringLiteral("FILIALE"), QStringLiteral("DELLA FILIALE"));
    m.caselle = 2;
    m.elenco = {720, 600, 6075, 2460};
    return m;
}

ManutenzioneRecord::Disegno DisegnoFiliali()
{
    ManutenzioneRecord::Disegno d;
    d.lcod = {120, 180, 1095, 255};
    d.cod1 = {1320, 120, 495, 345};
    d.indietro = {2820, 105, 1095, 375};
    d.annulla = {4020, 105, 1575, 375};
    d.avanti = {5700, 105, 1095, 375};
    d.conferma = {120, 1800, 1575, 420};
    d.elimina = {2730, 1800, 1575, 420};
    d.uscita = {5220, 1800, 1575, 420};
    // As wide as the head office's description needs: its 50 places.
    d.larghezza = 7215;
    // The buttons end at 1800 + 420 = 2220, but the list reaches down to 600 + 2460 = 3060, so the
    // height has to take in the list.
    d.altezza = 3360;
    return d;
}

} // namespace

// The table is built at the first call and shared by later windows, so its functions hold no
// window state: the checks get the texts as an argument.
const CaselleFiliale& CaselleAggFiliali()
{
    auto controllo = [](CasellaFiliale casella) {
        return [casella](const TestiFiliale& t) { return ControllaCasellaFiliale(casella, t); };
    };
    static const CaselleFiliale caselle({
        {cDescrizioneFiliale,
         {1320, 660, 5475, 345},
         35,
         shared::TastiLiberi,
         false,
         [](const ValoriRiga& r) { return r.testo(QStringLiteral("FilDescrizione")); },
         [](ValoriRiga& r, const QString& testo) { r.imposta(QStringLiteral("FilDescrizione"), testo); },
         controllo(cDescrizioneFiliale)},
        {cSedeFiliale,
         {1320, 1140, 495, 345},
         2,
         shared::TastiMaiuscole,
         false,
         [](const ValoriRiga& r) { return r.testo(QStringLiteral("FilCodiceSede")); },
         [](ValoriRiga& r, const QString& testo) {
             // One typed code goes to each field of kCampiSede, while the reader above takes
             // FilCodiceSede alone; a different code in another of these fields is not shown, and
             // a save replaces it.
             for (const char* campo : kCampiSede)
                 r.imposta(QString::fromLatin1(campo), testo);
         },
         controllo(cSedeFiliale)},
    });
    return caselle;
}

shared::EsitoCasella ControllaCasellaFiliale(CasellaFiliale casella, const TestiFiliale& testi)
{
    switch (casella) {
    case cDescrizioneFiliale: return {shared::TrimSpazi(testi[casella]).isEmpty() ? int(casella) : 0, QString()};
    case cSedeFiliale: {
        const QString descrizione = shared::DescrizioneFiliale(shared::TrimSpazi(testi[casella]));
        if (descrizione.isEmpty())
            return {int(casella), QString()};
        return {0, descrizione};
    }
    default: return {};
    }
}

AggFiliali::AggFiliali()
    : ManutenzioneRecord(MembroFiliali(), DisegnoFiliali()),
      txtSede(*this, QStringLiteral("txtSede"), {1920, 1140, 4875, 345})
{
    setCaption(QStringLiteral("GESTIONE FILIALI"));
    // caselle_ is bound only after the base is constructed, so the boxes are made here and not by
    // the base constructor.
    CreaCaselle(caselle_);
    Etichetta(cDescrizioneFiliale, {120, 705, 1095, 255}, QStringLiteral("Descrizione"));
    Etichetta(cSedeFiliale, {120, 1185, 1095, 255}, QStringLiteral("Sede"));
    txtSede.setFont(QStringLiteral("Courier New"), 9.75);
    txtSede.setFontBold(true);
    txtSede.setMaxLength(50);
    txtSede.showWholeLength();
    txtSede.setEnabled(false);
    OrdinaTab();
}

AggFiliali::~AggFiliali() = default;

int AggFiliali::TipoTasti(int i) const { return caselle_.tasti(i); }

// A passed check of the seat carries the seat's description as its detail, and here it reaches the
// screen. On an error the detail is empty and txtSede is left alone.
shared::EsitoCasella AggFiliali::ControllaCampo(int i)
{
    const shared::EsitoCasella esito = caselle_.controlla(i, caselle_.testi(Btxt));
    if (i == cSedeFiliale && !esito)
        txtSede.setText(esito.dettaglio);
    return esito;
}

QString AggFiliali::TestoErrore(int numero) const
{
    switch (numero) {
    case cDescrizioneFiliale: return QStringLiteral("INDICARE LA DESCRIZIONE DELLA FILIALE");
    case cSedeFiliale: return QStringLiteral("CODICE FILIALE DELLA SEDE ERRATO O NON INDICATO");
    default: return QString();
    }
}

void AggFiliali::MostraCampi(const ValoriRiga& riga)
{
    Cod1.setText(riga.testo(QStringLiteral("FilFiliale")));
    caselle_.mostra(riga, Btxt);
    // Must follow mostra, since it takes the seat code from the box just filled; the record itself
    // is not asked for the seat's description.
    txtSede.setText(shared::DescrizioneFiliale(shared::TrimSpazi(Btxt[cSedeFiliale].Text())));
}

QString AggFiliali::RigaElenco(const ValoriRiga& riga)
{
    return shared::TestoFisso(riga.testo(QStringLiteral("FilFiliale")), 2) + QStringLiteral(" - ") +
           riga.testo(QStringLiteral("FilDescrizione"));
}

// A new and a stored branch get the same values, hence the unnamed parameter. The branch's own
// code is not among them.
ValoriRiga AggFiliali::ValoriDaScrivere(bool)
{
    ValoriRiga v;
    caselle_.rileggi(Btxt, v);
    return v;
}

void MostraAggFiliali()
{
    AggFiliali finestra;
    finestra.Show(forms::vbModal);
}

} // namespace parties
