#include "model/Tributi.h"

#include "model/Campi.h"
#include "model/Modello.h"

#include "shared/servizi/Formato.h"
#include "shared/servizi/programma.h"

namespace model {

using namespace campi;

void PulisciTributi()
{
    RecordTributi& r = modello.TributiArticolo;
    const QString& sp = shared::avvio.Spazio;
    for (int n = 1; n <= LineeTributi; ++n) {
        r.Bol47Tributo[n] = sp;
        r.Bol47Imponibile[n] = sp;
        r.Bol47Aliquota[n] = sp;
        r.Bol47Importo[n] = sp;
        r.Bol47Pagamento[n] = sp;
        r.Bol47Calcolo[n] = sp;
        modello.ImportiTributi.Imponibile[n] = 0;
        modello.ImportiTributi.Aliquota[n] = 0;
        modello.ImportiTributi.Importo[n] = 0;
    }
    r.Bol47TotaleImporto = sp;
    r.Bol47TotalePagamento = sp;
    RecordTestata& t = modello.Testata;
    t.Bol47TotImportoA = t.Bol47TotImportoF = t.Bol47TotImportoG = t.Bol47TotImportoL = 0;
    t.Bol47TotImportoN = t.Bol47TotImportoS = t.Bol47TotImportoX = 0;
    t.Bol47TotaleImporto = 0;
}

void LeggiTributi()
{
    RecordTributi& r = modello.TributiArticolo;
    // A closed table has no row to read: the record keeps its lines, which are still normalised.
    if (TabellaAperta(tabelleModello.RsTributi)) {
        dao::Recordset& rs = *tabelleModello.RsTributi;
        for (int n = 1; n <= LineeTributi; ++n) {
            const QByteArray s = QByteArray::number(n);
            Leggi(rs, ("Bol47Tributo" + s).constData(), r.Bol47Tributo[n]);
            Leggi(rs, ("Bol47Imponibile" + s).constData(), r.Bol47Imponibile[n]);
            Leggi(rs, ("Bol47Aliquota" + s).constData(), r.Bol47Aliquota[n]);
            Leggi(rs, ("Bol47Importo" + s).constData(), r.Bol47Importo[n]);
            Leggi(rs, ("Bol47Pagamento" + s).constData(), r.Bol47Pagamento[n]);
            Leggi(rs, ("Bol47Calcolo" + s).constData(), r.Bol47Calcolo[n]);
        }
        Leggi(rs, "Bol47TotaleImporto", r.Bol47TotaleImporto);
        Leggi(rs, "Bol47TotalePagamento", r.Bol47TotalePagamento);
    }

    // A line with a duty code shows its amount ("0.00" when blank) and its numbers right-aligned;
    // a line without one is blank but for its calculation kind.
    for (int n = 1; n <= LineeTributi; ++n) {
        if (r.Bol47Importo[n].vuoto())
            r.Bol47Importo[n] = QStringLiteral("0.00");
        r.Bol47Imponibile[n] = shared::AllineaDestra(r.Bol47Imponibile[n], 10);
        r.Bol47Aliquota[n] = shared::AllineaDestra(r.Bol47Aliquota[n], 10);
        r.Bol47Importo[n] = shared::AllineaDestra(r.Bol47Importo[n], 10);
        if (r.Bol47Tributo[n].vuoto()) {
            r.Bol47Imponibile[n].pulisci();
            r.Bol47Aliquota[n].pulisci();
            r.Bol47Importo[n].pulisci();
            r.Bol47Pagamento[n].pulisci();
        }
    }
}

void ScriviTributi()
{
    dao::Recordset& rs = Tabella(tabelleModello.RsTributi);
    const RecordTributi& r = modello.TributiArticolo;
    Scrivi(rs, "BolBaseRif", modello.ChiaveModello);
    Scrivi(rs, "Bol32Articolo", shared::editor.ArticoloCorrente);
    for (int n = 1; n <= LineeTributi; ++n) {
        const QByteArray s = QByteArray::number(n);
        Scrivi(rs, ("Bol47Tributo" + s).constData(), r.Bol47Tributo[n]);
        Scrivi(rs, ("Bol47Imponibile" + s).constData(), r.Bol47Imponibile[n]);
        Scrivi(rs, ("Bol47Aliquota" + s).constData(), r.Bol47Aliquota[n]);
        Scrivi(rs, ("Bol47Importo" + s).constData(), r.Bol47Importo[n]);
        Scrivi(rs, ("Bol47Pagamento" + s).constData(), r.Bol47Pagamento[n]);
        Scrivi(rs, ("Bol47Calcolo" + s).constData(), r.Bol47Calcolo[n]);
    }
    Scrivi(rs, "Bol47TotaleImporto", r.Bol47TotaleImporto);
    Scrivi(rs, "Bol47TotalePagamento", r.Bol47TotalePagamento);
}

} // namespace model
