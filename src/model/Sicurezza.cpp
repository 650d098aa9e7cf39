#include "model/Sicurezza.h"

#include "model/Campi.h"
#include "model/Modello.h"

#include "platform/forms/msgbox.h"
#include "shared/accesso/DbAccess.h"
#include "shared/servizi/programma.h"

namespace model {

using namespace campi;

namespace {

// Every text member with its column, in the order of the table.
template <typename F>
void PerOgniTesto(RecordSicurezza& s, F f)
{
    f("BolSicCircPart", s.BolSicCircPart);
    f("BolSicLuoCariCod", s.BolSicLuoCariCod);
    f("BolSicLuoCariDes", s.BolSicLuoCariDes);
    f("BolSicPagam", s.BolSicPagam);
    f("BolSicLuoScarCod", s.BolSicLuoScarCod);
    f("BolSicLuoScarDes", s.BolSicLuoScarDes);
    f("BolSicCodUN", s.BolSicCodUN);
    f("BolSicRifUnico", s.BolSicRifUnico);
    f("BolSicRifMezzo", s.BolSicRifMezzo);
    f("BolSicNaz1", s.BolSicNaz1);
    f("BolSicNaz2", s.BolSicNaz2);
    f("BolSicNaz3", s.BolSicNaz3);
    f("BolSicNaz4", s.BolSicNaz4);
    f("BolSicNaz5", s.BolSicNaz5);
    f("BolSicNaz6", s.BolSicNaz6);
    f("BolSicSpeEORI", s.BolSicSpeEORI);
    f("BolSicSpeNome", s.BolSicSpeNome);
    f("BolSicSpeIndi", s.BolSicSpeIndi);
    f("BolSicSpeCAP", s.BolSicSpeCAP);
    f("BolSicSpeLoca", s.BolSicSpeLoca);
    f("BolSicSpeNazi", s.BolSicSpeNazi);
    f("BolSicDesEORI", s.BolSicDesEORI);
    f("BolSicDesNome", s.BolSicDesNome);
    f("BolSicDesIndi", s.BolSicDesIndi);
    f("BolSicDesCAP", s.BolSicDesCAP);
    f("BolSicDesLoca", s.BolSicDesLoca);
    f("BolSicDesNazi", s.BolSicDesNazi);
    f("BolSicTraEORI", s.BolSicTraEORI);
    f("BolSicTraNome", s.BolSicTraNome);
    f("BolSicTraIndi", s.BolSicTraIndi);
    f("BolSicTraCAP", s.BolSicTraCAP);
    f("BolSicTraLoca", s.BolSicTraLoca);
    f("BolSicTraNazi", s.BolSicTraNazi);
}

} // namespace

void PulisciSicurezza()
{
    modello.Sicurezza = RecordSicurezza{};
}

void LeggiSicurezza()
{
    // A closed table has no row to read: the record stays as it was.
    if (!TabellaAperta(shared::tabelleComuni.RsSicur))
        return;
    dao::Recordset& rs = *shared::tabelleComuni.RsSicur;
    RecordSicurezza& s = modello.Sicurezza;
    s.BolSicSiNo = shared::NullStr(ValoreONull(rs, "BolSicSiNo")) == QLatin1String("S");
    PerOgniTesto(s, [&](const char* nome, auto& campo) { campo = shared::NullStr(ValoreONull(rs, nome)); });
}

int ScriviSicurezza()
{
    RecordSicurezza& s = modello.Sicurezza;
    try {
        dao::Recordset& rs = Tabella(shared::tabelleComuni.RsSicur);
        Scrivi(rs, "BolSicSiNo", s.BolSicSiNo ? QStringLiteral("S") : QStringLiteral("N"));
        PerOgniTesto(s, [&](const char* nome, auto& campo) { Scrivi(rs, nome, campo.trimmed()); });
    } catch (const dao::Error& e) {
        shared::messaggi.TestoMessaggio = QStringLiteral("ERRORE NEL SALVATAGGIO DATI DELLA SICUREZZA");
        shared::messaggi.RispostaMsgBox = forms::MsgBox(shared::messaggi.TestoMessaggio, forms::vbOKOnly);
        return e.number();
    }
    return 0;
}

} // namespace model
