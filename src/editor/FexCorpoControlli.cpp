// Checks of the article boxes with their error messages and the offer to force each error; the
// coded mentions applied to the article and the tariff codes kept for the exporter.
#include "editor/ControlliArticolo.h"
#include "editor/FexCorpo.h"

#include "model/Modello.h"
#include "platform/forms/forms.h"
#include "shared/accesso/Nazioni.h"
#include "shared/servizi/Forzatura.h"
#include "shared/accesso/Ricerca.h"
#include "shared/servizi/StatoMessaggi.h"
#include "tariff/dati/TabelleTariffa.h"

namespace editor {

using shared::messaggi;

namespace {

// The boxes of the window as the checks see them.
class CaselleFinestra : public CaselleControllate {
public:
    explicit CaselleFinestra(FexCorpo& f) : f_(f) {}

    QString testo(CasellaArticolo c) const override { return f_.Txt[c].Text(); }
    void imposta(CasellaArticolo c, const QString& t) override { f_.MettiTesto(c, t); }
    void impostaLettera(CasellaArticolo c, QChar l) override
    {
        if (c < f_.LettereCampi.size())
            f_.LettereCampi[c] = l;
    }
    void vaiArticolo(int n) override { spostamento = n; }
    bool completaTaric() override
    {
        if (f_.collegamenti().aggiornaTaric.assente())
            return false;
        f_.collegamenti().aggiornaTaric();
        return true;
    }
    void applicaMenzioneTaric() override { f_.LeggiMenzioneTaric(); }

    int spostamento = 0; // article that box 32 asks for

private:
    FexCorpo& f_;
};

} // namespace

void FexCorpo::ControllaCampo(int Posizione)
{
    messaggi.CodiceErrore = 0;
    messaggi.NumeroErrore = 0;
    CaselleFinestra caselle(*this);
    const EsitoControllo esito = ControllaCaselleArticolo(
        caselle, Posizione, aperto_.ArticoloCorrente, aperto_.NumeroArticoli, aperto_.modello.ModelloParziale == "S",
        shared::ricerche.FlagAggiornamento, tariff::tariffa.TaricVariata);
    messaggi.NumeroErrore = esito.NumeroErrore;
    messaggi.CodiceErrore = esito.CodiceErrore;
    if (Posizione != 0)
        return;
    if (caselle.spostamento != 0) {
        VaiArticolo(caselle.spostamento);
        return;
    }
    // A number that names no article: the window stays on its own and shows its number again.
    if (esito.CodiceErrore == ErrArticoloInesistente)
        MettiTesto(CasArticolo, QString::number(aperto_.ArticoloCorrente));
}

void FexCorpo::VaiArticolo(int numero)
{
    // The article shown is saved as "&+  >" saves it; when that stops, the window stays on it.
    RicercaInCorso = true;
    const bool salvato = LasciaArticolo(2);
    RicercaInCorso = false;
    if (!salvato) {
        MettiTesto(CasArticolo, QString::number(aperto_.ArticoloCorrente));
        return;
    }
    aperto_.ArticoloCorrente = numero;
    CaricaSingolo();
    ImpostaPulsanti();
    tasti_.imposta(CasTaric);
    AttivaCampo();
}

void FexCorpo::ControllaPasso()
{
    shared::ricerche.FlagAggiornamento = false;
    ControllaCampo(PosizioneControllo);
    PosizioneControllo = 0;
    if (messaggi.NumeroErrore == 0 && messaggi.CodiceErrore == 0)
        return;
    if (messaggi.NumeroErrore >= 0 && messaggi.NumeroErrore < CaselleArticolo)
        tasti_.ripristina(Txt[messaggi.NumeroErrore]);
    MostraErrore();
    if (messaggi.RispostaMsgBox == forms::vbYes)
        PosizioneControllo = messaggi.NumeroErrore + 101;
}

void FexCorpo::MostraErrore()
{
    if (txtErr.canFocus())
        txtErr.SetFocus();
    int n = messaggi.CodiceErrore;
    if (n == 0) {
        n = messaggi.NumeroErrore;
        messaggi.CodiceErrore = n;
    }
    if (n == 0)
        return;
    const QString testo = TestoErroreArticolo(n);
    const QString titolo = QStringLiteral("SARVEL - ERRORE (%1)").arg(n);
    if (messaggi.NumeroErrore > 0)
        messaggi.RispostaMsgBox = forms::MsgBox(shared::TestoForzatura(testo),
                                                forms::vbYesNo | forms::vbCritical | forms::vbDefaultButton1, titolo);
    else
        messaggi.RispostaMsgBox =
            forms::MsgBox(shared::TestoErrore(testo), forms::vbOKOnly | forms::vbCritical, titolo);
    messaggi.CodiceErrore = 0;
}

bool FexCorpo::ControllaArticolo()
{
    PosizioneControllo = 100;
    while (PosizioneControllo != 0)
        ControllaPasso();
    // The refund code, once every box has passed or was forced.
    if (messaggi.NumeroErrore == 0 &&
        RichiedeCodiceRestituzione(Txt[CasSpeciale].Text(), Txt[CasAddizionale1].Text())) {
        messaggi.NumeroErrore = ErrCodiceRestituzione;
        MostraErrore();
        messaggi.NumeroErrore = messaggi.RispostaMsgBox == forms::vbYes ? 0 : CasAddizionale1;
    }
    if (messaggi.NumeroErrore > 0) {
        CampoRitorno = messaggi.NumeroErrore;
        messaggi.NumeroErrore = 0;
        if (CampoRitorno < CaselleArticolo && Txt[CampoRitorno].canFocus())
            Txt[CampoRitorno].SetFocus();
        return false;
    }
    shared::ricerche.FlagAggiornamento = true;
    return true;
}

// ---- coded mentions and client tariff codes ----------------------------------------------------

void FexCorpo::ApplicaMenzione()
{
    // The mention in hand, also when it was chosen or read for an earlier article.
    const tariff::RecordMenzione& m = tariff::tariffa.MenzioneScelta;
    if (!m.CodiceMenzione.isEmpty()) {
        for (int k = 0; k < tariff::NumeroTestiMenzione; ++k) {
            const QString& t = m.TestiMenzione[size_t(k)];
            if (model::Trim(t).isEmpty())
                continue; // the line keeps its text and its look
            const int i = PrimaRiga + k;
            const bool compressa = t.at(0) == tariff::MarcaCompressa;
            FormatoRiga(i, compressa);
            MettiTesto(i, model::RTrim(compressa ? t.mid(1) : t));
        }
    }
    aperto_.RitornoDaRicerca = false;
}

void FexCorpo::LeggiMenzioneTaric()
{
    tariff::tariffa.MenzioneScelta = tariff::LeggiMenzione(shared::ricerche.TaricCorrente.Menzioni);
    ApplicaMenzione();
}

void FexCorpo::MemorizzaTaricCliente()
{
    tariff::AggiungiTaricCliente(aperto_.modello.Testata.BolSpKmitt, aperto_.modello.Articolo.Bol33Taric8);
}

} // namespace editor
