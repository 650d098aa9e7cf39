#include "model/Piede.h"

#include "model/Campi.h"
#include "model/Modello.h"

#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/programma.h"

namespace model {

using namespace campi;

void LeggiPiede()
{
    // A closed table has no row to read: the record stays as it was.
    if (!TabellaAperta(tabelleModello.RsPiede))
        return;
    dao::Recordset& rs = *tabelleModello.RsPiede;
    RecordPiede& p = modello.Piede;
    Leggi(rs, "Bol48DilazioniPagamento", p.Bol48DilazioniPagamento);
    Leggi(rs, "Bol49Magazzino", p.Bol49Magazzino);
    Leggi(rs, "BolBDescrizione1", p.BolBDescrizione1);
    Leggi(rs, "BolBDescrizione2", p.BolBDescrizione2);
    Leggi(rs, "BolBDescrizione3", p.BolBDescrizione3);
    Leggi(rs, "BolBDescrizione4", p.BolBDescrizione4);
    Leggi(rs, "BolBDescrizione5", p.BolBDescrizione5);
    Leggi(rs, "BolBDescrizione6", p.BolBDescrizione6);
    Leggi(rs, "BolBDescrizione7", p.BolBDescrizione7);
    Leggi(rs, "Bol50ObbligatoPiva", p.Bol50ObbligatoPiva);
    Leggi(rs, "Bol50Descrizione1", p.Bol50Descrizione1);
    Leggi(rs, "Bol50Descrizione2", p.Bol50Descrizione2);
    Leggi(rs, "Bol50Descrizione3", p.Bol50Descrizione3);
    Leggi(rs, "Bol50Firma1", p.Bol50Firma1);
    Leggi(rs, "Bol50Firma2", p.Bol50Firma2);
    Leggi(rs, "Bol50Rappresentante", p.Bol50Rappresentante);
    Leggi(rs, "Bol50Luogo", p.Bol50Luogo);
    Leggi(rs, "BolCDescrizione1", p.BolCDescrizione1);
    Leggi(rs, "BolCDescrizione2", p.BolCDescrizione2);
    Leggi(rs, "BolCDescrizione3", p.BolCDescrizione3);
    Leggi(rs, "BolCDescrizione4", p.BolCDescrizione4);
    Leggi(rs, "BolCDescrizione5", p.BolCDescrizione5);
    Leggi(rs, "Bol51Ufficio1", p.Bol51Ufficio[1]);
    Leggi(rs, "Bol51Ufficio2", p.Bol51Ufficio[2]);
    Leggi(rs, "Bol51Ufficio3", p.Bol51Ufficio[3]);
    Leggi(rs, "Bol51Ufficio4", p.Bol51Ufficio[4]);
    Leggi(rs, "Bol51Ufficio5", p.Bol51Ufficio[5]);
    Leggi(rs, "Bol51Ufficio6", p.Bol51Ufficio[6]);
    Leggi(rs, "Bol52Garanzia", p.Bol52Garanzia);
    Leggi(rs, "Bol52Garanzia2", p.Bol52Garanzia2);
    Leggi(rs, "Bol52GaranziaCoDice", p.Bol52GaranziaCoDice);
    Leggi(rs, "Bol53UfficioDestinazione", p.Bol53UfficioDestinazione);
    Leggi(rs, "Bol54Firma1", p.Bol54Firma1);
    Leggi(rs, "Bol54Firma2", p.Bol54Firma2);
    Leggi(rs, "Bol54Firma3", p.Bol54Firma3);
    Leggi(rs, "Bol54Firma4", p.Bol54Firma4);
    Leggi(rs, "Bol54Firma5", p.Bol54Firma5);
    Leggi(rs, "Bol54Luogo", p.Bol54Luogo);
    Leggi(rs, "BolDRisultato", p.BolDRisultato);
    Leggi(rs, "BolDPiombi", p.BolDPiombi);
    Leggi(rs, "BolDMarche", p.BolDMarche);
    Leggi(rs, "BolDFirma1", p.BolDFirma1);
    Leggi(rs, "BolDFirma2", p.BolDFirma2);
    Leggi(rs, "BolDFirma3", p.BolDFirma3);
    Leggi(rs, "BolDFirma4", p.BolDFirma4);
    Leggi(rs, "BolDTimbro1", p.BolDTimbro1);
    Leggi(rs, "BolDTimbro2", p.BolDTimbro2);
    Leggi(rs, "BolDTimbro3", p.BolDTimbro3);
    Leggi(rs, "BolDTimbro4", p.BolDTimbro4);
    Leggi(rs, "BolDTimbro5", p.BolDTimbro5);
    Leggi(rs, "BolDTimbro6", p.BolDTimbro6);
    Leggi(rs, "BolDTimbro7", p.BolDTimbro7);
    Leggi(rs, "BolDTimbro8", p.BolDTimbro8);
    p.BolGarTip[1] = shared::NullStr(ValoreONull(rs, "BolGarTip"));
    p.BolGarNum[1] = shared::NullStr(ValoreONull(rs, "BolGarNum"));
    p.BolGarAltr[1] = shared::NullStr(ValoreONull(rs, "BolGarAltr"));
    p.BolGarAcc[1] = shared::NullStr(ValoreONull(rs, "BolGarAcc"));
    p.BolGarUff[1] = shared::NullStr(ValoreONull(rs, "BolGarUff"));
    Leggi(rs, "BolGarImp", p.BolGarImp[1]);
    Leggi(rs, "BolGarNvl1", p.BolGarNvl[1]);
    Leggi(rs, "BolGarNvl2", p.BolGarNvl[2]);
    Leggi(rs, "BolGarNvl3", p.BolGarNvl[3]);
}

int ScriviPiede()
{
    const RecordPiede& p = modello.Piede;
    try {
        dao::Recordset& rs = Tabella(tabelleModello.RsPiede);
        Scrivi(rs, "BolBaseRif", modello.ChiaveModello);
        Scrivi(rs, "Bol48DilazioniPagamento", p.Bol48DilazioniPagamento);
        Scrivi(rs, "Bol49Magazzino", p.Bol49Magazzino);
        Scrivi(rs, "BolBDescrizione1", p.BolBDescrizione1);
        Scrivi(rs, "BolBDescrizione2", p.BolBDescrizione2);
        Scrivi(rs, "BolBDescrizione3", p.BolBDescrizione3);
        Scrivi(rs, "BolBDescrizione4", p.BolBDescrizione4);
        Scrivi(rs, "BolBDescrizione5", p.BolBDescrizione5);
        Scrivi(rs, "BolBDescrizione6", p.BolBDescrizione6);
        Scrivi(rs, "BolBDescrizione7", p.BolBDescrizione7);
        Scrivi(rs, "Bol50ObbligatoPiva", p.Bol50ObbligatoPiva);
        Scrivi(rs, "Bol50Descrizione1", p.Bol50Descrizione1);
        Scrivi(rs, "Bol50Descrizione2", p.Bol50Descrizione2);
        Scrivi(rs, "Bol50Descrizione3", p.Bol50Descrizione3);
        Scrivi(rs, "Bol50Firma1", p.Bol50Firma1);
        Scrivi(rs, "Bol50Firma2", p.Bol50Firma2);
        Scrivi(rs, "Bol50Rappresentante", p.Bol50Rappresentante);
        Scrivi(rs, "Bol50Luogo", p.Bol50Luogo);
        Scrivi(rs, "BolCDescrizione1", p.BolCDescrizione1);
        Scrivi(rs, "BolCDescrizione2", p.BolCDescrizione2);
        Scrivi(rs, "BolCDescrizione3", p.BolCDescrizione3);
        Scrivi(rs, "BolCDescrizione4", p.BolCDescrizione4);
        Scrivi(rs, "BolCDescrizione5", p.BolCDescrizione5);
        Scrivi(rs, "Bol51Ufficio1", p.Bol51Ufficio[1]);
        Scrivi(rs, "Bol51Ufficio2", p.Bol51Ufficio[2]);
        Scrivi(rs, "Bol51Ufficio3", p.Bol51Ufficio[3]);
        Scrivi(rs, "Bol51Ufficio4", p.Bol51Ufficio[4]);
        Scrivi(rs, "Bol51Ufficio5", p.Bol51Ufficio[5]);
        Scrivi(rs, "Bol51Ufficio6", p.Bol51Ufficio[6]);
        Scrivi(rs, "Bol52Garanzia", p.Bol52Garanzia);
        Scrivi(rs, "Bol52Garanzia2", p.Bol52Garanzia2);
        Scrivi(rs, "Bol52GaranziaCoDice", p.Bol52GaranziaCoDice);
        Scrivi(rs, "Bol53UfficioDestinazione", p.Bol53UfficioDestinazione);
        Scrivi(rs, "Bol54Firma1", p.Bol54Firma1);
        Scrivi(rs, "Bol54Firma2", p.Bol54Firma2);
        Scrivi(rs, "Bol54Firma3", p.Bol54Firma3);
        Scrivi(rs, "Bol54Firma4", p.Bol54Firma4);
        Scrivi(rs, "Bol54Firma5", p.Bol54Firma5);
        Scrivi(rs, "Bol54Luogo", p.Bol54Luogo);
        Scrivi(rs, "BolDRisultato", p.BolDRisultato);
        Scrivi(rs, "BolDPiombi", p.BolDPiombi);
        Scrivi(rs, "BolDMarche", p.BolDMarche);
        Scrivi(rs, "BolDFirma1", p.BolDFirma1);
        Scrivi(rs, "BolDFirma2", p.BolDFirma2);
        Scrivi(rs, "BolDFirma3", p.BolDFirma3);
        Scrivi(rs, "BolDFirma4", p.BolDFirma4);
        Scrivi(rs, "BolDTimbro1", p.BolDTimbro1);
        Scrivi(rs, "BolDTimbro2", p.BolDTimbro2);
        Scrivi(rs, "BolDTimbro3", p.BolDTimbro3);
        Scrivi(rs, "BolDTimbro4", p.BolDTimbro4);
        Scrivi(rs, "BolDTimbro5", p.BolDTimbro5);
        Scrivi(rs, "BolDTimbro6", p.BolDTimbro6);
        Scrivi(rs, "BolDTimbro7", p.BolDTimbro7);
        Scrivi(rs, "BolDTimbro8", p.BolDTimbro8);
        Scrivi(rs, "BolGarTip", p.BolGarTip[1]);
        Scrivi(rs, "BolGarNum", p.BolGarNum[1]);
        Scrivi(rs, "BolGarAltr", p.BolGarAltr[1]);
        Scrivi(rs, "BolGarAcc", p.BolGarAcc[1]);
        Scrivi(rs, "BolGarUff", p.BolGarUff[1]);
        Scrivi(rs, "BolGarImp", p.BolGarImp[1]);
        Scrivi(rs, "BolGarNvl1", p.BolGarNvl[1]);
        Scrivi(rs, "BolGarNvl2", p.BolGarNvl[2]);
        Scrivi(rs, "BolGarNvl3", p.BolGarNvl[3]);
    } catch (const dao::Error& e) {
        shared::messaggi.TestoMessaggio = QStringLiteral("ERRORE NEL SALVATAGGIO DATI DEL PIEDE");
        shared::messaggi.RispostaMsgBox = forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly);
        return e.number();
    }
    return 0;
}

} // namespace model
